#include "search/removal_search.h"

#include <algorithm>

#include "draws/random_stream.h"
#include "search/removal_screen.h"

namespace rux {
namespace {

// Attempts made ahead at most, and at first: a search in a small world
// ends after a few attempts, one in a large world after hundreds.
constexpr int kChunk = 32;
constexpr int kFirstChunk = 8;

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
