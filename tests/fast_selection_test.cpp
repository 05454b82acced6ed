// The fast choices against the literal roulette over running sums built one
// addition at a time, with draws placed exactly on and next to every sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "draws/sum_tree.h"
#include "state/network_state.h"
#include "draws/selection.h"
#include "removal/removal_attempt.h"
#include "draws/uniform_shares.h"

namespace {

// The roulette over non-decreasing sums: the first sum at or above u (whose
// predecessor then lies below u), or -1.
int32_t LiteralRoulette(const std::vector<double>& cum, double u) {
  const auto it = std::lower_bound(cum.begin(), cum.end(), u);
  return it == cum.end() ? -1 : static_cast<int32_t>(it - cum.begin());
}

// Draws on, just below and just above every sum (a sample of them for long
// arrays), plus random ones and the extremes.
std::vector<double> ProbeDraws(const std::vector<double>& cum, std::mt19937& rng) {
  std::vector<double> draws{0.0, 2147483646 / 2147483647.0, 1e-300};
  const size_t stride = cum.size() > 3000 ? cum.size() / 1500 : 1;
  for (size_t k = 0; k < cum.size(); k += stride)
    for (double u : {cum[k], std::nextafter(cum[k], 0.0), std::nextafter(cum[k], 2.0)})
      if (u < 1.0) draws.push_back(u);
  for (int i = 0; i < 500; ++i) draws.push_back(std::uniform_real_distribution<double>(0.0, 1.0)(rng));
  return draws;
}

TEST(SumTree, PrefixSumsAndDescents) {
  rux::SumTree tree;
  const std::vector<int64_t> values{3, 0, 5, 1, 0, 0, 7, 2, 4};
  for (int64_t v : values) tree.PushBack(v);
  tree.Add(1, 2);  // values become 3, 2, 5, ...
  std::vector<int64_t> now = values;
  now[1] = 2;
  int64_t prefix = 0;
  for (int32_t k = 0; k < static_cast<int32_t>(now.size()); ++k) {
    prefix += now[k];
    EXPECT_EQ(tree.PrefixSum(k + 1), prefix);
  }
  // The first position whose prefix of values (read as they are, or as
  // base - value) reaches the target; the size when none does.
  auto firstReaching = [&](int64_t target, auto read) {
    int64_t sum = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(now.size()); ++k)
      if ((sum += read(now[k])) >= target) return k;
    return static_cast<int32_t>(now.size());
  };
  const int64_t base = 7;
  for (int64_t target = 1; target <= 9 * base + 1; ++target) {
    EXPECT_EQ(tree.LowerBound(target), firstReaching(target, [](int64_t v) { return v; })) << target;
    EXPECT_EQ(tree.LowerBoundComplement(target, base), firstReaching(target, [&](int64_t v) { return base - v; }))
        << target;
  }
}

// Sizes on both sides of every level boundary, values changed after they are
// appended, zeros among them: prefixes and descents against a plain running
// total, for every size on the way.
TEST(SumTree, MatchesPlainTotalsAcrossLevelBoundaries) {
  std::mt19937 rng(5);
  rux::SumTree tree;
  std::vector<int64_t> values;
  for (int32_t n = 1; n <= 4200; ++n) {
    const int64_t v = rng() % 4 == 0 ? 0 : static_cast<int64_t>(rng() % 30);
    tree.PushBack(v);
    values.push_back(v);
    const int32_t changed = static_cast<int32_t>(rng() % n);
    const int64_t delta = static_cast<int64_t>(rng() % 10);
    tree.Add(changed, delta);
    values[changed] += delta;
    if (!(n <= 40 || (n >= 250 && n <= 260) || n % 97 == 0 || (n >= 4090 && n <= 4100))) continue;
    ASSERT_EQ(tree.Size(), n);
    const int64_t base = *std::max_element(values.begin(), values.end()) + static_cast<int64_t>(rng() % 3);
    std::vector<int64_t> plain(1, 0), complement(1, 0);
    for (int64_t x : values) {
      plain.push_back(plain.back() + x);
      complement.push_back(complement.back() + base - x);
    }
    for (int32_t count = 0; count <= n; ++count) ASSERT_EQ(tree.PrefixSum(count), plain[count]) << n;
    auto first = [&](const std::vector<int64_t>& sums, int64_t target) {
      return static_cast<int32_t>(std::lower_bound(sums.begin() + 1, sums.end(), target) - sums.begin() - 1);
    };
    // The sum before the position found comes with it.
    int64_t below = -1;
    for (int64_t target : {int64_t{-1}, int64_t{0}, int64_t{1}, plain[n], plain[n] + 1, plain[n / 2], plain[n / 2] + 1}) {
      const int32_t k = first(plain, target);
      ASSERT_EQ(tree.LowerBound(target, &below), k) << n << " " << target;
      ASSERT_EQ(below, plain[k]) << n << " " << target;
    }
    for (int64_t target : {int64_t{1}, complement[n], complement[n] + 1, complement[n / 3], complement[n / 3] + 1}) {
      const int32_t k = first(complement, target);
      ASSERT_EQ(tree.LowerBoundComplement(target, base, &below), k) << n << " " << target;
      ASSERT_EQ(below, complement[k]) << n << " " << target;
    }
  }
}

// A descent names the positions its answer is among before it reads them
// (the caller asks for what it will read about the answer): every range it
// names holds the answer, the last one is the answer's group of 16, and the
// one before it the 256 positions under a group of the level above them.
TEST(SumTree, DescentsNameRangesHoldingTheAnswer) {
  std::mt19937 rng(11);
  for (int32_t n : {257, 4096, 4097, 70000}) {
    std::vector<int32_t> values;
    rux::SumsAbove sums;
    for (int32_t i = 0; i < n; ++i) {
      values.push_back(rng() % 5 == 0 ? 0 : static_cast<int32_t>(rng() % 40));
      sums.PushBack(values.data());
    }
    const int64_t total = sums.PrefixSum(values.data(), n);
    const int64_t base = 40;
    for (int i = 0; i < 300; ++i) {
      const bool complement = i % 2 == 1;
      const int64_t top = complement ? base * n - total : total;
      const int64_t target = 1 + static_cast<int64_t>(rng() % static_cast<uint64_t>(top));
      std::vector<std::pair<size_t, size_t>> named;
      auto nearing = [&](size_t first, size_t end) { named.emplace_back(first, end); };
      const int32_t k = complement ? sums.LowerBoundComplement(values.data(), target, base, nullptr, nearing)
                                   : sums.LowerBound(values.data(), target, nullptr, nearing);
      ASSERT_LT(k, n);
      ASSERT_EQ(named.size(), 2u) << n;
      for (const auto& [first, end] : named) {
        ASSERT_LE(first, static_cast<size_t>(k)) << n << " " << target;
        ASSERT_LT(static_cast<size_t>(k), end) << n << " " << target;
      }
      EXPECT_EQ(named[0].first % 256, 0u);
      EXPECT_EQ(named[0].second, std::min<size_t>(named[0].first + 256, n));
      EXPECT_EQ(named[1].first % 16, 0u);
      EXPECT_EQ(named[1].second, std::min<size_t>(named[1].first + 16, n));
    }
  }
}

// Values as large as a degree can be (just below 2^31) are held in 32 bits
// while the sums above them pass 2^32: values, prefixes and descents against
// plain 64-bit totals, across the first levels' boundaries.
TEST(SumTree, LargestValuesKeepExactSums) {
  const int64_t kLargest = INT32_MAX;
  rux::SumTree tree;
  std::vector<int64_t> values;
  for (int64_t i = 0; i < 300; ++i) {
    const int64_t v = i % 7 == 0 ? 0 : (i % 3 == 0 ? kLargest : kLargest - i);
    tree.PushBack(v);
    values.push_back(v);
  }
  tree.Add(1, 1);  // up to the largest value
  values[1] += 1;
  tree.Add(2, -values[2]);  // down to 0
  values[2] = 0;
  std::vector<int64_t> plain(1, 0), complement(1, 0);
  for (int64_t x : values) {
    plain.push_back(plain.back() + x);
    complement.push_back(complement.back() + kLargest - x);
  }
  auto first = [](const std::vector<int64_t>& sums, int64_t target) {
    return static_cast<int32_t>(std::lower_bound(sums.begin() + 1, sums.end(), target) - sums.begin() - 1);
  };
  for (size_t k = 0; k < values.size(); ++k) {
    ASSERT_EQ(tree.Value(static_cast<int32_t>(k)), values[k]) << k;
    ASSERT_EQ(tree.PrefixSum(static_cast<int32_t>(k + 1)), plain[k + 1]) << k;
    int64_t below = -1;
    for (int64_t target : {plain[k + 1], plain[k + 1] + 1}) {
      const int32_t expected = first(plain, target);
      ASSERT_EQ(tree.LowerBound(target, &below), expected) << k;
      ASSERT_EQ(below, plain[expected]) << k;
    }
    for (int64_t target : {complement[k + 1], complement[k + 1] + 1}) {
      const int32_t expected = first(complement, target);
      ASSERT_EQ(tree.LowerBoundComplement(target, kLargest, &below), expected) << k;
      ASSERT_EQ(below, complement[expected]) << k;
    }
  }
}

// A full group of values is tested in vectors when its running totals stay
// below 2^31 - 1, one value at a time otherwise: groups on both sides of that
// limit (as read and as base - value), zeros, a partial last group, and every
// target at and next to every prefix, against plain 64-bit totals.
TEST(SumTree, GroupTestsAtTheLimitOfTheirTotals) {
  const int64_t kLimit = INT32_MAX;  // 2^31 - 1
  struct Case {
    const char* name;
    int64_t value;    // every value, except every zeroEvery-th, which is 0
    int32_t zeroEvery;  // 0: no zeros
    int64_t base;     // the complement's base
  };
  const Case cases[] = {
      {"small", 3, 5, 9},
      {"group totals just below the limit", (kLimit - 1) / 16, 0, (kLimit - 1) / 16},
      {"group totals just above the limit", kLimit / 16 + 1, 0, kLimit / 16 + 1},
      {"complement just below the limit", 0, 0, (kLimit - 1) / 16},
      {"complement just above the limit", 0, 0, kLimit / 16 + 1},
      {"base one below the largest, zeros", kLimit - 1, 5, kLimit - 1},
  };
  for (const Case& c : cases) {
    rux::SumTree tree;
    std::vector<int64_t> values;
    for (int32_t i = 0; i < 16 * 18 + 5; ++i) {
      const int64_t v = c.zeroEvery > 0 && i % c.zeroEvery == c.zeroEvery - 1 ? 0 : c.value;
      tree.PushBack(v);
      values.push_back(v);
    }
    std::vector<int64_t> plain(1, 0), complement(1, 0);
    for (int64_t x : values) {
      plain.push_back(plain.back() + x);
      complement.push_back(complement.back() + c.base - x);
    }
    auto first = [](const std::vector<int64_t>& sums, int64_t target) {
      return static_cast<int32_t>(std::lower_bound(sums.begin() + 1, sums.end(), target) - sums.begin() - 1);
    };
    for (size_t k = 0; k <= values.size(); ++k) {
      int64_t below = -1;
      for (int64_t target : {plain[k] - 1, plain[k], plain[k] + 1}) {
        const int32_t expected = first(plain, target);
        ASSERT_EQ(tree.LowerBound(target, &below), expected) << c.name << " " << k;
        ASSERT_EQ(below, plain[std::min<size_t>(expected, values.size())]) << c.name << " " << k;
      }
      for (int64_t target : {complement[k] - 1, complement[k], complement[k] + 1}) {
        const int32_t expected = first(complement, target);
        ASSERT_EQ(tree.LowerBoundComplement(target, c.base, &below), expected) << c.name << " " << k;
        ASSERT_EQ(below, complement[std::min<size_t>(expected, values.size())]) << c.name << " " << k;
      }
    }
  }
}

TEST(UniformShares, SumsAndChoicesMatchTheLiteralAdditions) {
  std::mt19937 rng(7);
  for (int32_t n : {1, 2, 3, 7, 10, 49, 100, 1023, 1024, 1025, 4099, 65537, 1000003}) {
    std::vector<double> cum(static_cast<size_t>(n));
    double sum = 0.0;
    for (auto& c : cum) c = sum += 1.0 / n;
    for (int32_t k = 0; k < n; k += n > 5000 ? 977 : 1) ASSERT_EQ(rux::UniformRunningSum(n, k), cum[k]) << n << " " << k;
    ASSERT_EQ(rux::UniformRunningSum(n, n - 1), cum[n - 1]);
    // The world choice settles most draws from n alone, the rest from the
    // world shares' sums; a draw in no interval keeps the current world.
    rux::NetworkState worlds;
    worlds.WorldCount = n;
    rux::RebuildWorldShares(worlds);
    ASSERT_EQ(worlds.WorldCum, cum);
    for (double u : ProbeDraws(cum, rng)) {
      const int32_t k = LiteralRoulette(cum, u);
      ASSERT_EQ(rux::LocateUniform(n, u), k) << n << " " << u;
      ASSERT_EQ(rux::LocateUniform(n, 1.0 / n, u), k) << n << " " << u;
      ASSERT_EQ(rux::LocateWorld(worlds, u, -7), k < 0 ? -7 : k) << n << " " << u;
    }
  }
}

// A world whose members have the given degrees (lists are not needed here).
rux::NetworkState WorldWithDegrees(const std::vector<int32_t>& degrees) {
  rux::NetworkState S = rux::CreateNetworkState(static_cast<int32_t>(degrees.size()), 1, 1);
  S.WorldTable.emplace_back();
  S.WorldCount = 1;
  int64_t total = 0;
  for (int32_t v = 0; v < static_cast<int32_t>(degrees.size()); ++v) {
    rux::AppendMember(S, 0, v, degrees[v]);
    total += degrees[v];
  }
  rux::ChangeTotalDegree(S, 0, total);
  return S;
}

TEST(DegreeShares, ChoicesMatchTheLiteralRunningSums) {
  std::mt19937 rng(11);
  for (int32_t n : {2, 3, 5, 17, 255, 256, 257, 300, 4000, 200000}) {
    std::vector<int32_t> degrees(static_cast<size_t>(n));
    for (auto& d : degrees) d = rng() % 5 == 0 ? 0 : 1 + static_cast<int32_t>(std::pow(rng() % 1000 + 1, 1.3)) % 60;
    degrees[1] = std::max(degrees[1], 1);
    rux::NetworkState S = WorldWithDegrees(degrees);
    const rux::WorldRecord& W = S.WorldTable[0];
    const int64_t D = W.TotalDegree;

    std::vector<double> preferential(static_cast<size_t>(n)), against(static_cast<size_t>(n));
    const double r = 1.0 / (n - 1);
    double p = 0.0, a = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      preferential[k] = p += degrees[k] / static_cast<double>(D);
      against[k] = a += (1.0 - degrees[k] / static_cast<double>(D)) * r;
    }
    for (double u : ProbeDraws(preferential, rng))
      ASSERT_EQ(rux::LocateByDegree(W, D, u), LiteralRoulette(preferential, u)) << n << " " << u;
    for (double u : ProbeDraws(against, rng))
      ASSERT_EQ(rux::LocateAgainstDegree(W, D, u), LiteralRoulette(against, u)) << n << " " << u;
  }
}

}  // namespace
