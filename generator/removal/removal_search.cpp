#include "removal/removal_search.h"

#include <algorithm>

#include "draws/draw_buffer.h"
#include "draws/random_stream.h"
#include "removal/removal_attempt.h"
#include "removal/screen_lanes.h"
#include "tuning.h"

namespace rux {
namespace {

static_assert(kFirstSearchChunk % kScreenGroup == 0 && kScreenBatch % kScreenGroup == 0,
              "chunks and batches are screened in whole groups");

// The first of the chunk's attempts that may remove a link, or chunk, in a
// world without records, read from the lists a batch at a time; first
// receives the first ends of the attempts before it.
int32_t ScreenChunkByLists(const NetworkState& S, const WorldRecord& W, const AttemptScreen& screen,
                           const uint32_t* seeds, int32_t chunk, int32_t* first) {
  int32_t at = 0;
  while (at < chunk) {
    const int32_t size = std::min(kScreenBatch, chunk - at);
    const int32_t hit = ScreenAttempts(S, W, screen, seeds + 2 * at, size, first + at);
    at += hit;
    if (hit < size) break;
  }
  return at;
}

}  // namespace

RemovalCandidate FindRemovalCandidate(NetworkState& S, const WorldRecord& W, int32_t FirstPosition) {
  const AttemptScreen screen(static_cast<uint32_t>(W.MemberCount()));
  const bool records = W.Neighbours.Active();
  DrawBuffer& draws = S.SearchDraws;
  draws.MoveTo(S.Stream);
  int32_t first[kSearchChunk], lo[kSearchChunk];
  uint32_t lastMissSeed = 0;
  bool missed = false;
  for (int chunk = kFirstSearchChunk;; chunk = std::min(4 * chunk, kSearchChunk)) {
    // A stop leaves the stream just past the last attempt made.
    if (S.StopRequested != nullptr) S.Stream = draws.Position();
    StopCheck(S, static_cast<uint32_t>(chunk));
    const uint32_t* seeds = draws.Next(2 * chunk);
    const int32_t at = records ? FirstOpenAttempt(screen, W.Neighbours, seeds, chunk, first, lo)
                               : ScreenChunkByLists(S, W, screen, seeds, chunk, first);
    if (at > 0) {
      FirstPosition = first[at - 1];
      lastMissSeed = seeds[2 * at - 1];
      missed = true;
    }
    if (at == chunk) {
      draws.Skip(2 * chunk);
      continue;
    }
    // The Seeds after the candidate stay in the buffer for the next draws.
    draws.Skip(2 * (at + 1));
    S.Stream = draws.Position();
    RemovalCandidate found;
    found.u1 = DrawFromSeed(seeds[2 * at]);
    found.u2 = DrawFromSeed(seeds[2 * at + 1]);
    found.FirstPosition = FirstPosition;
    found.LastMissU2 = missed ? DrawFromSeed(lastMissSeed) : -1.0;
    return found;
  }
}

}  // namespace rux
