#include "draws/selection.h"

#include <algorithm>
#include <cmath>

#include "draws/random_stream.h"
#include "draws/uniform_shares.h"

namespace rux {
namespace {

// Twice the unit roundoff: the running sum of k + 1 shares differs from the
// exact sum E_k by at most half of kRoundoff * (E_k + E_0 + .. + E_k), so this
// bound leaves room for the rounding of the bound itself.
constexpr double kRoundoff = 0x1p-52;

// Whether u lies, with room for rounding, inside the interval of entry k whose
// exact lower end is low (with error bound lowError) and upper end high.
bool SafelyInside(int32_t k, double u, double low, double lowError, double high, double highError) {
  return (k == 0 || low + lowError < u) && u <= high - highError;
}

// The literal roulette over the running sums of share(j), j = 0 .. n-1.
template <typename Share>
int32_t ScanRunningSums(int32_t n, double u, Share share) {
  double sum = share(0);
  if (u <= sum) return 0;
  for (int32_t k = 1; k < n; ++k) {
    const double previous = sum;
    sum += share(k);
    if (previous < u && u <= sum) return k;
  }
  return -1;
}

// The entry k (at most n - 1) whose exact prefix first reaches the target of
// a choice, with the exact prefixes of entries k - 1 and k: the sum of the
// degrees up to the entry, and the sum of those prefix sums. A small world
// finds it by one pass over MemberDegrees, testing reaches(k, prefix sum of
// degrees 0 .. k); a larger one by treeSearch(belowSum), the same question put
// to its trees, which also gives the sum of the degrees before the entry.
struct DegreePrefix {
  int64_t sum;
  int64_t sumOfPrefixes;
};

template <typename Reaches, typename TreeSearch>
int32_t LocatePrefixes(const WorldRecord& W, Reaches reaches, TreeSearch treeSearch, DegreePrefix& below,
                       DegreePrefix& upTo) {
  const int32_t n = W.MemberCount();
  const int32_t* degrees = W.MemberDegrees.data();
  int32_t k;
  if (n <= kScanMembers) {
    below = {0, 0};
    for (k = 0; k < n - 1; ++k) {
      const int64_t next = below.sum + degrees[k];
      if (reaches(k, next)) break;
      below = {next, below.sumOfPrefixes + next};
    }
  } else {
    int64_t belowSum = 0;
    k = treeSearch(belowSum);
    if (k > n - 1) {
      k = n - 1;
      belowSum = W.DegreeSums.PrefixSum(k);
    }
    // The prefixes of entry k - 1: sum over p < k of Degree(p) * (k - p).
    below = {belowSum, k * belowSum - W.PositionDegreeSums.PrefixSum(k)};
  }
  upTo.sum = below.sum + degrees[k];
  upTo.sumOfPrefixes = below.sumOfPrefixes + upTo.sum;
  return k;
}

}  // namespace

void RebuildWorldShares(NetworkState& S) {
  const int32_t n = S.WorldCount;
  S.WorldCum.resize(static_cast<size_t>(n));
  const double share = 1.0 / n;
  double sum = 0.0;
  for (int32_t k = 0; k < n; ++k) S.WorldCum[k] = sum += share;
}

int32_t LocateWorld(const NetworkState& S, double u, int32_t current) {
  // The sums are strictly increasing: the first one at or above u is the
  // entry. They lie within a few units in the last place of (k + 1) / n, so
  // it is found next to floor(u * n) instead of by a binary search.
  const std::vector<double>& cum = S.WorldCum;
  const int32_t n = static_cast<int32_t>(cum.size());
  int32_t k = std::min(std::max(static_cast<int32_t>(u * n), 0), n - 1);
  while (k > 0 && cum[k - 1] >= u) --k;
  while (k < n && cum[k] < u) ++k;
  return k == n ? current : k;
}

std::optional<double> ChooseWorld(NetworkState& S) {
  if (S.WorldCount == 1) {
    S.ChosenWorld = 0;
    return std::nullopt;
  }
  const double u = DrawUniform(S.Stream);
  S.ChosenWorld = LocateWorld(S, u, S.ChosenWorld);
  return u;
}

int32_t LocateByDegree(const NetworkState& /*S*/, const WorldRecord& W, int64_t T, double u) {
  const int32_t n = W.MemberCount();
  const double total = static_cast<double>(T);
  // Exact prefix sums locate u; the floating running sums can differ from
  // them only by the rounding bound, so the answer is certain unless u lies
  // that close to an end of the interval found.
  PrefetchWorld(W);
  const int64_t target = static_cast<int64_t>(std::ceil(u * total));
  auto exact = [&](const DegreePrefix& p, double& error) {
    const double e = p.sum / total;
    error = kRoundoff * (e + p.sumOfPrefixes / total) + 0x1p-1000;
    return e;
  };
  DegreePrefix below, upTo;  // the prefixes of entries k - 1 and k
  const int32_t k = LocatePrefixes(
      W, [&](int32_t, int64_t prefix) { return prefix >= target; },
      [&](int64_t& belowSum) { return W.DegreeSums.LowerBound(target, &belowSum); }, below, upTo);
  double lowError = 0.0, highError = 0.0;
  const double low = k > 0 ? exact(below, lowError) : 0.0;
  const double high = exact(upTo, highError);
  if (SafelyInside(k, u, low, lowError, high, highError)) return k;
  return ScanRunningSums(n, u, [&](int32_t j) { return W.MemberDegrees[j] / total; });
}

int32_t LocateAgainstDegree(const NetworkState& /*S*/, const WorldRecord& W, int64_t D, double u) {
  const int32_t n = W.MemberCount();
  const double total = static_cast<double>(D);
  const double r = 1.0 / (n - 1);
  // Exact sums: E_k = r * ((k + 1) - S_k / D), S_k the prefix sum of degrees;
  // the shares' roundings add up to at most (k + 1) * r on top of the bound
  // for the additions.
  const int64_t target = static_cast<int64_t>(std::ceil(u / r * total));
  // The entry is the first whose prefix of D - Degree reaches target.
  DegreePrefix below, upTo;  // the prefixes of entries k - 1 and k
  const int32_t k = LocatePrefixes(
      W, [&](int32_t j, int64_t prefix) { return (j + 1) * D - prefix >= target; },
      [&](int64_t& belowSum) {
        int64_t read = 0;
        const int32_t k = W.DegreeSums.LowerBoundComplement(target, D, &read);
        belowSum = k * D - read;
        return k;
      }, below, upTo);
  auto exact = [&](int32_t j, const DegreePrefix& p, double& error) {
    const double count = j + 1.0;
    const double e = r * (count - p.sum / total);
    const double sumOfE = r * (count * (count + 1) / 2 - p.sumOfPrefixes / total);
    error = kRoundoff * (count * r + 3 * e + sumOfE) + 0x1p-1000;
    return e;
  };
  double lowError = 0.0, highError = 0.0;
  const double low = k > 0 ? exact(k - 1, below, lowError) : 0.0;
  const double high = exact(k, upTo, highError);
  if (SafelyInside(k, u, low, lowError, high, highError)) return k;
  return ScanRunningSums(n, u, [&](int32_t j) { return (1.0 - W.MemberDegrees[j] / total) * r; });
}

}  // namespace rux

