#include "removal/removal_attempt.h"

#include <cmath>

#include "draws/degree_prefixes.h"

namespace rux {

using namespace degree_prefixes;

int32_t LocateAgainstDegree(const WorldRecord& W, int64_t D, double u) {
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
      [&](int64_t& belowSum, auto nearing) {
        int64_t read = 0;
        const int32_t k = W.DegreeSums.LowerBoundComplement(W.MemberDegrees.data(), target, D, &read, nearing);
        belowSum = k * D - read;
        return k;
      }, below, upTo);
  auto exact = [&](int32_t j, const DegreePrefix& p, double& error) {
    const double count = j + 1.0;
    const double e = r * (count - p.sum / total);
    // The prefixes' sum is subtracted here: its lower bound serves.
    const double sumOfE = r * (count * (count + 1) / 2 - p.sumOfPrefixesLow / total);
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
