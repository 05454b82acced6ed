// The exact prefix sums behind the degree-weighted choices, found by a pass
// over a small world's degrees or a descent of a larger world's trees, and the
// rounding bounds that tell when they settle the model's floating-point
// roulette. Shared by the degree choices (selection.cpp) and the removal's
// against-degree choice (removal/removal_attempt.cpp).
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/network_state.h"
#include "tuning.h"

namespace rux {
namespace degree_prefixes {

// Twice the unit roundoff: the running sum of k + 1 shares differs from the
// exact sum E_k by at most half of kRoundoff * (E_k + E_0 + .. + E_k), so this
// bound leaves room for the rounding of the bound itself.
constexpr double kRoundoff = 0x1p-52;

// Whether u lies, with room for rounding, inside the interval of entry k whose
// exact lower end is low (with error bound lowError) and upper end high.
inline bool SafelyInside(int32_t k, double u, double low, double lowError, double high, double highError) {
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
// degrees up to the entry, and bounds on the sum of those prefix sums (which
// only the rounding bounds read). A small world finds it by one pass over
// MemberDegrees, testing reaches(k, prefix sum of degrees 0 .. k), and forms
// the sum of prefixes exactly; a larger one by treeSearch(belowSum), the same
// question put to its tree, which also gives the sum of the degrees before
// the entry. The prefix sums never fall, so the k prefixes before entry k lie
// between the last of them and k times it: the bounds a larger world gives.
struct DegreePrefix {
  int64_t sum;
  int64_t sumOfPrefixesLow;
  int64_t sumOfPrefixesHigh;
};

template <typename Reaches, typename TreeSearch>
int32_t LocatePrefixes(const WorldRecord& W, Reaches reaches, TreeSearch treeSearch, DegreePrefix& below,
                       DegreePrefix& upTo) {
  const int32_t n = W.MemberCount();
  int32_t k;
  int64_t degree;
  if (n <= kScanMembers) {
    const int32_t* degrees = W.MemberDegrees.data();
    int64_t sum = 0, sumOfPrefixes = 0;
    for (k = 0; k < n - 1; ++k) {
      const int64_t next = sum + degrees[k];
      if (reaches(k, next)) break;
      sum = next;
      sumOfPrefixes += next;
    }
    below = {sum, sumOfPrefixes, sumOfPrefixes};
    degree = degrees[k];
  } else {
    int64_t belowSum = 0;
    // The caller reads the member id of the entry next: the ids of the
    // members the entry is among are asked for with their degrees (a line
    // holds 16, and a long world's Members start on a line).
    const int32_t* members = W.Members.data();
    k = treeSearch(belowSum, [&](size_t first, size_t end) {
      for (size_t i = first; i < end; i += 16) __builtin_prefetch(members + i);
    });
    if (k > n - 1) {
      k = n - 1;
      belowSum = W.DegreeSums.PrefixSum(W.MemberDegrees.data(), k);
    }
    degree = W.MemberDegrees[k];
    below = {belowSum, belowSum, k * belowSum};
  }
  upTo.sum = below.sum + degree;
  upTo.sumOfPrefixesLow = below.sumOfPrefixesLow + upTo.sum;
  upTo.sumOfPrefixesHigh = below.sumOfPrefixesHigh + upTo.sum;
  return k;
}

}  // namespace degree_prefixes
}  // namespace rux
