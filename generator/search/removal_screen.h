// The screen of removal attempts: which attempts of a world's run may remove
// a link, told from the Seeds of their two draws alone. The event's walk and
// the team's search (parallel_removal_search.h) use it alike.
#pragma once

#include <algorithm>
#include <cstdint>

#include "state/internal_neighbours.h"
#include "state/network_state.h"
#include "draws/random_stream.h"

namespace rux {

// Rules out, from the two Seeds of an attempt alone, attempts that cannot
// remove a link. Draws are u = x / M with x the Seed; the tests are made on
// x in exact integer arithmetic.
struct AttemptScreen {
  explicit AttemptScreen(uint32_t n)
      : members(n),
        // The running sum of k uniform shares lies within 2^-53 * (n + 3) of
        // k / n once the roundings of 1.0 / n and of x / M are counted: a
        // first draw farther than that from every k / n locates the member
        // floor(x * n / M). In units of 1 / (M * n): n * (n + 3) * M * 2^-53,
        // below n * (n + 3) * 2^-22; twice that is kept.
        firstMargin(((uint64_t{n} * (n + 3)) >> 21) + 2),
        // The anti-degree running sums end within 2^-52 * (n + 8) of 1; a
        // second draw above that may lie in no interval.
        topSeed(kStreamModulus - static_cast<uint32_t>(((uint64_t{n} + 8) >> 19) + 2)),
        // Entry k of the anti-degree sums ends between k / (n - 1) and
        // (k + 1) / (n - 1), so the entry holding u2 lies within
        // [floor(u2 (n - 1)) - 1, floor(u2 (n - 1)) + 2] while the rounding
        // stays below one position, that is for worlds up to 2^24 members.
        screens(n <= (1u << 24)) {}

  // False when the attempt (x1, x2) needs the exact rules. Otherwise first
  // is the position its u1 locates, and its second end lies within
  // [lo, lo + kWindow - 1]: the attempt removes a link only if first has an
  // internal neighbour there.
  bool Screened(uint32_t x1, uint32_t x2, int32_t& first, int32_t& lo) const {
    const uint64_t t1 = uint64_t{x1} * members;
    const uint64_t k1 = t1 / kStreamModulus;
    const uint64_t rest = t1 - k1 * kStreamModulus;
    first = static_cast<int32_t>(k1);
    lo = static_cast<int32_t>(uint64_t{x2} * (members - 1) / kStreamModulus) - 2;
    return screens && rest > firstMargin && rest < kStreamModulus - firstMargin && x2 < topSeed;
  }

  uint64_t members;
  uint64_t firstMargin;
  uint32_t topSeed;
  bool screens;
};

// Whether member v of W is linked to a member at positions
// lo .. lo + kWindow - 1, read from the lists (worlds without Neighbours).
inline bool ListedNeighbourWithin(const NetworkState& S, const WorldRecord& W, int32_t v, int32_t lo) {
  const int32_t from = std::max(lo, 0), to = std::min(lo + kWindow - 1, W.MemberCount() - 1);
  for (int32_t b : S.AdjList[v])
    for (int32_t p = from; p <= to; ++p)
      if (W.Members[p] == b) return true;
  return false;
}

}  // namespace rux
