#include "draws/selection.h"

#include <algorithm>
#include <cmath>

#include "draws/random_stream.h"
#include "draws/degree_prefixes.h"
#include "draws/uniform_shares.h"

namespace rux {

using namespace degree_prefixes;

void RebuildWorldShares(NetworkState& S) {
  const int32_t n = S.WorldCount;
  S.WorldCum.resize(static_cast<size_t>(n));
  const double share = 1.0 / n;
  double sum = 0.0;
  for (int32_t k = 0; k < n; ++k) S.WorldCum[k] = sum += share;
}

int32_t LocateWorld(const NetworkState& S, double u, int32_t current) {
  // The shares are equal: away from the ends of its interval, u's entry is
  // settled from n alone, without reading the sums.
  const std::vector<double>& cum = S.WorldCum;
  const int32_t n = static_cast<int32_t>(cum.size());
  const int32_t guess = static_cast<int32_t>(u * n);
  if (guess < n && guess >= 0) {
    const double t = 1.0 / n;
    const double high = (guess + 1.0) * t;
    const double low = guess * t;
    if ((guess == 0 || low + 0x1p-52 * guess * low < u) && u <= high - 0x1p-52 * (guess + 1.0) * high) return guess;
  }
  // The sums are strictly increasing: the first one at or above u is the
  // entry. They lie within a few units in the last place of (k + 1) / n, so
  // it is found next to floor(u * n) instead of by a binary search.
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

int32_t LocateByDegree(const WorldRecord& W, int64_t T, double u) {
  const int32_t n = W.MemberCount();
  const double total = static_cast<double>(T);
  // Exact prefix sums locate u; the floating running sums can differ from
  // them only by the rounding bound, so the answer is certain unless u lies
  // that close to an end of the interval found.
  PrefetchWorld(W);
  const int64_t target = static_cast<int64_t>(std::ceil(u * total));
  auto exact = [&](const DegreePrefix& p, double& error) {
    const double e = p.sum / total;
    // The bound grows with the sum of the prefixes: its upper bound serves.
    error = kRoundoff * (e + p.sumOfPrefixesHigh / total) + 0x1p-1000;
    return e;
  };
  DegreePrefix below, upTo;  // the prefixes of entries k - 1 and k
  const int32_t k = LocatePrefixes(
      W, [&](int32_t, int64_t prefix) { return prefix >= target; },
      [&](int64_t& belowSum, auto nearing) {
        return W.DegreeSums.LowerBound(W.MemberDegrees.data(), target, &belowSum, nearing);
      }, below, upTo);
  double lowError = 0.0, highError = 0.0;
  const double low = k > 0 ? exact(below, lowError) : 0.0;
  const double high = exact(upTo, highError);
  if (SafelyInside(k, u, low, lowError, high, highError)) return k;
  return ScanRunningSums(n, u, [&](int32_t j) { return W.MemberDegrees[j] / total; });
}

}  // namespace rux

