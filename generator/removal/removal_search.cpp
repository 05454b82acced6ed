#include "removal/removal_search.h"

#include <algorithm>

#include "draws/random_stream.h"
#include "removal/removal_attempt.h"
#include "tuning.h"

namespace rux {

RemovalCandidate FindRemovalCandidate(NetworkState& S, const WorldRecord& W, int32_t FirstPosition) {
  const AttemptScreen screen(static_cast<uint32_t>(W.MemberCount()));
  uint32_t seeds[2 * kSearchChunk];
  int32_t first[kScreenBatch];
  uint32_t lastMissSeed = 0;
  bool missed = false;
  for (int chunk = kFirstSearchChunk;; chunk = std::min(4 * chunk, kSearchChunk)) {
    StopCheck(S, static_cast<uint32_t>(chunk));
    const uint32_t sourceBefore = S.Stream.RandState;
    StreamState stream = S.Stream;
    FillSeeds(stream, seeds, 2 * chunk);
    // The chunk is screened a batch at a time; at = the first attempt not
    // shown to miss, or chunk.
    int32_t at = 0;
    while (at < chunk) {
      const int32_t size = std::min(kScreenBatch, chunk - at);
      const int32_t hit = ScreenAttempts(S, W, screen, seeds + 2 * at, size, first);
      if (hit > 0) {
        FirstPosition = first[hit - 1];
        lastMissSeed = seeds[2 * (at + hit) - 1];
        missed = true;
      }
      at += hit;
      if (hit < size) break;
    }
    if (at == chunk) {
      S.Stream = stream;
      continue;
    }
    // The stream just past the candidate; the rest of the chunk is unused.
    S.Stream = {seeds[2 * at + 1], RandJumpFor(2 * (static_cast<uint64_t>(at) + 1)).Apply(sourceBefore)};
    RemovalCandidate found;
    found.u1 = DrawFromSeed(seeds[2 * at]);
    found.u2 = DrawFromSeed(seeds[2 * at + 1]);
    found.FirstPosition = FirstPosition;
    found.LastMissU2 = missed ? DrawFromSeed(lastMissSeed) : -1.0;
    return found;
  }
}

}  // namespace rux
