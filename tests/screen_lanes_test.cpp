// The attempts' screen in SIMD lanes against the one-attempt form, on world
// sizes across the range it screens and on Seeds at the edges of its tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "draws/random_stream.h"
#include "removal/removal_attempt.h"
#include "removal/screen_lanes.h"

namespace {

constexpr uint32_t M = rux::kStreamModulus;

// Seeds worth screening for a world of n members: random ones, and ones next
// to the edges of the tests (the first draw's interval ends k * M / n, the
// second draw's (n - 1) steps, the top Seed, both ends of the range).
std::vector<uint32_t> EdgeSeeds(uint32_t n, std::mt19937& random) {
  const rux::AttemptScreen screen(n);
  std::vector<uint32_t> xs = {0, 1, 2, M - 1, M - 2, M - 3};
  auto around = [&](uint64_t centre) {
    for (int d = -3; d <= 3; ++d) {
      const int64_t x = static_cast<int64_t>(centre) + d;
      if (x >= 0 && x < static_cast<int64_t>(M)) xs.push_back(static_cast<uint32_t>(x));
    }
  };
  around(screen.topSeed);
  for (int i = 0; i < 40; ++i) {
    const uint64_t k = random() % n;
    around(k * M / n);
    around(k * M / n + screen.firstMargin);
    around((k + 1) * M / n - screen.firstMargin);
    around(k * M / (n - 1));
  }
  for (int i = 0; i < 400; ++i) xs.push_back(static_cast<uint32_t>(random() % M));
  return xs;
}

TEST(ScreenLanes, EveryKindScreensLikeOneAttemptAtATime) {
  std::mt19937 random(11);
  const std::vector<uint32_t> sizes = {3,     4,      5,       7,       127,     128,       1000,     65535,
                                       65536, 65537,  100000,  999983,  1u << 20, (1u << 24) - 1, 1u << 24,
                                       (1u << 24) + 1};
  for (rux::SeedLanes lanes : {rux::SeedLanes::Plain, rux::SeedLanes::Sse2, rux::SeedLanes::Avx2}) {
    for (uint32_t n : sizes) {
      const rux::AttemptScreen screen(n);
      // An attempt the screen passes, put in place of each one it stops at,
      // so that every later attempt is compared too.
      const uint32_t safe1 = static_cast<uint32_t>(M / (2 * uint64_t{n})), safe2 = 0;
      int32_t f = 0, l = 0;
      ASSERT_EQ(screen.Screened(safe1, safe2, f, l), screen.screens);
      const std::vector<uint32_t> xs = EdgeSeeds(n, random);
      // Attempts pairing every edge Seed as first and as second draw.
      std::vector<uint32_t> seeds;
      for (size_t i = 0; i < xs.size(); ++i) {
        seeds.push_back(xs[i]);
        seeds.push_back(xs[(i * 7 + 3) % xs.size()]);
        seeds.push_back(xs[(i * 5 + 1) % xs.size()]);
        seeds.push_back(xs[i]);
      }
      while (seeds.size() % (2 * rux::kScreenGroup) != 0) seeds.push_back(safe2);
      const int32_t count = static_cast<int32_t>(seeds.size() / 2);
      std::vector<int32_t> first(count), lo(count);
      int32_t stops = 0;
      for (int32_t from = 0; from < count;) {
        // The lanes work in whole groups from a group's start.
        const int32_t start = from - from % rux::kScreenGroup;
        const int32_t got = rux::ScreenSeedsWith(lanes, screen, seeds.data() + 2 * start, count - start,
                                                 first.data() + start, lo.data() + start, nullptr);
        int32_t expected = count - start;
        for (int32_t i = 0; i < count - start; ++i) {
          int32_t wantFirst = 0, wantLo = 0;
          if (!screen.Screened(seeds[2 * (start + i)], seeds[2 * (start + i) + 1], wantFirst, wantLo)) {
            expected = i;
            break;
          }
          ASSERT_EQ(first[start + i], wantFirst) << "n " << n << " attempt " << start + i;
          ASSERT_EQ(lo[start + i], wantLo) << "n " << n << " attempt " << start + i;
        }
        ASSERT_EQ(got, expected) << "n " << n << " lanes " << static_cast<int>(lanes);
        if (!screen.screens) break;
        from = start + got;
        if (from < count) {
          seeds[2 * from] = safe1;
          seeds[2 * from + 1] = safe2;
          ++stops;
        }
      }
      // The edges must reach the screen's limits, or this compares little.
      if (screen.screens) {
        EXPECT_GT(stops, 10) << "n " << n;
      }
    }
  }
}

// The walk over a chunk against attempts worked one at a time (the screen,
// then the neighbour records), in worlds with hubs (partial tags and side
// lists), one beyond 16-bit positions (tags that match may be other
// positions) and one within them, on attempts aimed at neighbours, at
// positions sharing their low 16 bits, and at random, and on chunks of
// attempts all aimed near hubs' neighbours (nearly all of which read full
// records and side lists).
TEST(ScreenLanes, TheWalkFindsTheFirstOpenAttemptLikeOneAtATime) {
  for (const uint32_t n : {150000u, 20000u}) {
    const rux::AttemptScreen screen(n);
    rux::InternalNeighbours N;
    N.Activate(static_cast<int32_t>(n));
    std::mt19937 random(17);
    std::vector<std::pair<int32_t, int32_t>> links;
    for (int i = 0; i < 40000; ++i) {
      // One link in five has one of 60 hubs at an end.
      const int32_t a = static_cast<int32_t>(random() % 5 == 0 ? random() % 60 : random() % n);
      const int32_t b = static_cast<int32_t>(random() % n);
      if (a == b) continue;
      bool known = false;
      for (int32_t q : N.Positions(a)) known |= q == b;
      if (known) continue;
      N.Add(a, b);
      N.Add(b, a);
      links.emplace_back(a, b);
    }
    // Seeds that locate member p first and put position q in the window.
    auto aimed = [&](int32_t p, int32_t q, uint32_t* x) {
      x[0] = static_cast<uint32_t>(((uint64_t{static_cast<uint32_t>(p)} * M) + M / 2) / n);
      // A Seed is below M: windows at the world's last positions take the top Seed.
      x[1] = static_cast<uint32_t>(
          std::min<uint64_t>(((uint64_t{static_cast<uint32_t>(q + 2)} * M) + M / 2) / (n - 1), M - 1));
    };
    const int32_t count = 256;
    for (rux::SeedLanes lanes : {rux::SeedLanes::Plain, rux::SeedLanes::Sse2, rux::SeedLanes::Avx2}) {
      int32_t found = 0;
      for (int trial = 0; trial < 300; ++trial) {
        std::vector<uint32_t> seeds(2 * count);
        const bool hubs = trial % 4 == 0;
        for (int32_t i = 0; i < count; ++i) {
          const auto& [a, b] = links[random() % links.size()];
          switch (hubs ? 3 : random() % 8) {
            case 0: aimed(a, b, &seeds[2 * i]); break;                                      // a hit
            case 1: aimed(a, (b + 65536) % static_cast<int32_t>(n), &seeds[2 * i]); break;  // same low bits
            case 2:
              aimed(static_cast<int32_t>(random() % 60), static_cast<int32_t>(random() % n), &seeds[2 * i]);
              break;
            case 3: {  // a hub, near one of its neighbours: a hit now and then, mostly misses past the tags
              const int32_t h = static_cast<int32_t>(random() % 60);
              const std::vector<int32_t> near = N.Positions(h);
              const int32_t q = near[random() % near.size()] + static_cast<int32_t>(random() % 81) - 40;
              aimed(h, std::min(std::max(q, 0), static_cast<int32_t>(n) - 5), &seeds[2 * i]);
              break;
            }
            default:
              seeds[2 * i] = static_cast<uint32_t>(random() % M);
              seeds[2 * i + 1] = static_cast<uint32_t>(random() % M);
          }
          if (random() % 4000 == 0) seeds[2 * i] = 0;  // on an interval's edge: left to the exact rules
        }
        // Mostly misses, so that the walk goes deep into the chunk.
        for (int32_t i = 0; i < count && !hubs; ++i)
          if (random() % 16 != 0 && i % 64 != 63) {
            seeds[2 * i] = static_cast<uint32_t>(random() % M);
            seeds[2 * i + 1] = static_cast<uint32_t>(random() % M);
          }
        int32_t expected = count;
        std::vector<int32_t> wantFirst(count), wantLo(count);
        for (int32_t i = 0; i < count && expected == count; ++i)
          if (!screen.Screened(seeds[2 * i], seeds[2 * i + 1], wantFirst[i], wantLo[i]) ||
              N.RecordWithin(wantFirst[i], wantLo[i]))
            expected = i;
        std::vector<int32_t> first(count), lo(count);
        const int32_t got =
            rux::FirstOpenAttemptWith(lanes, screen, N, seeds.data(), count, first.data(), lo.data());
        ASSERT_EQ(got, expected) << "n " << n << " lanes " << static_cast<int>(lanes) << " trial " << trial;
        for (int32_t i = 0; i < got; ++i) {
          ASSERT_EQ(first[i], wantFirst[i]) << "attempt " << i;
          ASSERT_EQ(lo[i], wantLo[i]) << "attempt " << i;
        }
        found += got < count;
      }
      EXPECT_GT(found, 100) << "too few chunks end in a hit to compare";
    }
  }
}

}  // namespace
