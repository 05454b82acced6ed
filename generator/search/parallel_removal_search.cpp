#include "search/parallel_removal_search.h"

#include <algorithm>
#include <memory>

#include "search/parallel_search.h"
#include "search/removal_screen.h"
#include "draws/selection.h"
#include "draws/uniform_shares.h"

namespace rux {
namespace {

// An attempt's outcome by the event's rules, for every member of the team at
// once: the screen first, then, for the few it lets through, the exact
// choice of both ends and the link test. It only reads the state, which
// stays as it is while the team searches.
struct RemovalAttempts {
  const NetworkState& S;
  const WorldRecord& W;
  int64_t D;
  AttemptScreen screen;
  double share;

  // Whether the attempt with these Seeds may remove a link, or needs what an
  // attempt before it left behind: the exact rules for what the screen lets
  // through.
  bool Exact(uint32_t x1, uint32_t x2) const {
    const int32_t first = LocateUniform(W.MemberCount(), share, x1 / 2147483647.0);
    const int32_t second = LocateAgainstDegree(S, W, D, x2 / 2147483647.0);
    if (first < 0 || second < 0) return true;
    const int32_t a = W.Members[first], b = W.Members[second];
    return a != b && HasLink(S, b, a);
  }

  // The first of count attempts that may remove a link, or count. The
  // screen runs over a batch first and fetches the first ends' records
  // ahead, since a large world's records do not fit in the nearest caches.
  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    constexpr int32_t kBatch = 32;
    const InternalNeighbours& N = W.Neighbours;
    int32_t first[kBatch], lo[kBatch];
    bool screened[kBatch];
    for (int32_t base = 0; base < count; base += kBatch) {
      const int32_t size = std::min(kBatch, count - base);
      for (int32_t i = 0; i < size; ++i) {
        screened[i] = screen.Screened(seeds[2 * (base + i)], seeds[2 * (base + i) + 1], first[i], lo[i]);
        if (N.Active()) __builtin_prefetch(N.Records() + (screened[i] ? first[i] : 0));
      }
      for (int32_t i = 0; i < size; ++i) {
        const bool miss = screened[i] && (N.Active() ? !N.AnyWithin(first[i], lo[i])
                                                     : !ListedNeighbourWithin(S, W, W.Members[first[i]], lo[i]));
        if (!miss && Exact(seeds[2 * (base + i)], seeds[2 * (base + i) + 1])) return base + i;
      }
    }
    return count;
  }
};

}  // namespace

void SkipAttemptsInParallel(NetworkState& S, const WorldRecord& W, int64_t D) {
  const int32_t n = W.MemberCount();
  if (S.Threads <= 1 || n < S.ParallelMinMembers) return;
  const RemovalAttempts attempts{S, W, D, AttemptScreen(static_cast<uint32_t>(n)), 1.0 / n};
  if (!attempts.screen.screens) return;
  // Most searches are short: the first attempts are walked here, in batches
  // as the event's own walk makes them, and only a search that lasts longer
  // goes to the team. beforeLast: the stream before the last attempt walked.
  constexpr int32_t kBatch = 32;
  uint32_t seeds[2 * kBatch];
  StreamState stream = S.Stream, beforeLast = S.Stream;
  for (int32_t done = 0; done < S.SequentialPrelude; done += kBatch) {
    const int32_t size = std::min(kBatch, S.SequentialPrelude - done);
    const StreamState batchStart = stream;
    FillSeeds(stream, seeds, 2 * size);
    // The stream before attempt j of this batch.
    auto before = [&](int32_t j) {
      return j == 0 ? batchStart
                    : StreamState{seeds[2 * j - 1], RandJumpFor(2 * static_cast<uint64_t>(j)).Apply(batchStart.RandState)};
    };
    const int32_t hit = attempts(seeds, size);
    if (hit < size) {
      if (done + hit > 0) S.Stream = hit > 0 ? before(hit - 1) : beforeLast;
      return;
    }
    beforeLast = before(size - 1);
  }
  StopCheck(S, static_cast<uint32_t>(S.SequentialPrelude));
  if (!S.Search) S.Search = std::make_shared<ParallelSearch>(S.Threads);
  if (S.Search->Team.Size() == 1) {  // the system gave no thread
    S.Stream = beforeLast;
    return;
  }
  ++S.ParallelSearches;
  const SearchOutcome found =
      FindFirstCandidate(*S.Search, stream, attempts, [&S](uint32_t count) { StopCheck(S, count); });
  S.Stream = found.Candidate == 0 ? beforeLast : found.Replay;
}

}  // namespace rux
