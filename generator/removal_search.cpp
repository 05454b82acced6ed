#include "removal_search.h"

#include <algorithm>

#include "random_stream.h"

namespace rux {
namespace {

// Attempts made ahead at most, and at first: a search in a small world
// ends after a few attempts, one in a large world after hundreds.
constexpr int kChunk = 32;
constexpr int kFirstChunk = 8;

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
bool ListedNeighbourWithin(const NetworkState& S, const WorldRecord& W, int32_t v, int32_t lo) {
  const int32_t from = std::max(lo, 0), to = std::min(lo + kWindow - 1, W.MemberCount() - 1);
  for (int32_t b : S.AdjList[v])
    for (int32_t p = from; p <= to; ++p)
      if (W.Members[p] == b) return true;
  return false;
}

}  // namespace

RemovalCandidate FindRemovalCandidate(NetworkState& S, const WorldRecord& W, int32_t FirstPosition) {
  const AttemptScreen screen(static_cast<uint32_t>(W.MemberCount()));
  const InternalNeighbours& N = W.Neighbours;
  const bool records = N.Active();
  uint32_t seeds[2 * kChunk];
  int32_t first[kChunk], lo[kChunk];
  bool screened[kChunk];
  uint32_t lastMissSeed = 0;
  bool missed = false;
  for (int chunk = kFirstChunk;; chunk = std::min(2 * chunk, kChunk)) {
    StopCheck(S, static_cast<uint32_t>(chunk));
    // A chunk of attempts is drawn ahead and screened; the first ends'
    // records are fetched before they are read, since a large world's
    // records do not fit in the nearest caches.
    const uint32_t sourceBefore = S.Stream.RandState;
    FillSeeds(S.Stream, seeds, 2 * chunk);
    for (int i = 0; i < chunk; ++i) {
      screened[i] = screen.Screened(seeds[2 * i], seeds[2 * i + 1], first[i], lo[i]);
      if (records) __builtin_prefetch(N.Records() + (screened[i] ? first[i] : 0));
    }
    for (int i = 0; i < chunk; ++i) {
      const uint32_t x2 = seeds[2 * i + 1];
      const bool miss = screened[i] && (records ? !N.AnyWithin(first[i], lo[i])
                                                : !ListedNeighbourWithin(S, W, W.Members[first[i]], lo[i]));
      if (!miss) {
        // The stream just past this attempt; the rest of the chunk is unused.
        S.Stream = {x2, RandJumpFor(2 * (i + 1)).Apply(sourceBefore)};
        RemovalCandidate found;
        found.u1 = seeds[2 * i] / 2147483647.0;
        found.u2 = x2 / 2147483647.0;
        found.FirstPosition = FirstPosition;
        found.LastMissU2 = missed ? lastMissSeed / 2147483647.0 : -1.0;
        return found;
      }
      FirstPosition = first[i];
      lastMissSeed = x2;
      missed = true;
    }
  }
}

}  // namespace rux
