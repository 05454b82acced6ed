#include "parallel_removal_search.h"

#include <memory>

#include "parallel_search.h"
#include "removal_screen.h"
#include "selection.h"
#include "uniform_shares.h"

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
  // attempt before it left behind.
  bool MayRemove(uint32_t x1, uint32_t x2) const {
    if (!MayHit(S, W, screen, x1, x2)) return false;
    const int32_t first = LocateUniform(W.MemberCount(), share, x1 / 2147483647.0);
    const int32_t second = LocateAgainstDegree(S, W, D, x2 / 2147483647.0);
    if (first < 0 || second < 0) return true;
    const int32_t a = W.Members[first], b = W.Members[second];
    return a != b && HasLink(S, b, a);
  }

  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
      if (MayRemove(seeds[2 * i], seeds[2 * i + 1])) return i;
    return count;
  }
};

}  // namespace

void SkipAttemptsInParallel(NetworkState& S, const WorldRecord& W, int64_t D) {
  const int32_t n = W.MemberCount();
  if (S.Threads <= 1 || n < S.ParallelMinMembers) return;
  const RemovalAttempts attempts{S, W, D, AttemptScreen(static_cast<uint32_t>(n)), 1.0 / n};
  if (!attempts.screen.screens) return;
  // Most searches are short: the first attempts are walked here, and only a
  // search that lasts longer goes to the team.
  StreamState stream = S.Stream, beforeLast = S.Stream;
  for (int32_t i = 0; i < S.SequentialPrelude; ++i) {
    const StreamState before = stream;
    stream.Seed = NextSeed(stream.Seed, NextRand(stream.RandState));
    const uint32_t x1 = stream.Seed;
    stream.Seed = NextSeed(stream.Seed, NextRand(stream.RandState));
    if (attempts.MayRemove(x1, stream.Seed)) {
      if (i > 0) S.Stream = beforeLast;
      return;
    }
    beforeLast = before;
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
