#include "removal/team_removal_search.h"

#include <algorithm>
#include <memory>

#include "removal/removal_attempt.h"
#include "removal/screen_lanes.h"
#include "threads/team_search.h"
#include "tuning.h"

namespace rux {
namespace {

// An attempt's outcome by the event's rules, for every worker of the team at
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
  // attempt before it left behind (a draw that locates no member takes the
  // end an earlier attempt located).
  bool Exact(uint32_t x1, uint32_t x2) const {
    const AttemptEnds ends = LocateAttemptEnds(W, D, share, DrawFromSeed(x1), DrawFromSeed(x2));
    if (ends.First < 0 || ends.Second < 0) return true;
    return RemovesLink(S, W.Members[ends.First], W.Members[ends.Second]);
  }

  // The first of count attempts that may remove a link, or count. In a
  // world with records the screen and the records are walked in whole groups
  // from any attempt on: the kCheckPadAttempts attempts after count hold
  // Seeds too (0 in the team's chunks, earlier Seeds in the prelude), which
  // the walk may screen but which are never counted.
  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    static_assert(kCheckPadAttempts >= kScreenGroup - 1, "the walk may run to the end of a group");
    if (W.Neighbours.Active()) {
      int32_t first[kSearchChunkAttempts + kScreenGroup], lo[kSearchChunkAttempts + kScreenGroup];
      for (int32_t base = 0; base < count;) {
        const int32_t left = count - base;
        const int32_t groups = (left + kScreenGroup - 1) / kScreenGroup * kScreenGroup;
        const int32_t hit = FirstOpenAttempt(screen, W.Neighbours, seeds + 2 * base, groups, first, lo);
        if (hit >= left) return count;
        const int32_t at = base + hit;
        if (Exact(seeds[2 * at], seeds[2 * at + 1])) return at;
        base = at + 1;
      }
      return count;
    }
    int32_t first[kScreenBatch];
    for (int32_t base = 0; base < count;) {
      const int32_t size = std::min(kScreenBatch, count - base);
      const int32_t hit = ScreenAttempts(S, W, screen, seeds + 2 * base, size, first);
      if (hit == size) {
        base += size;
        continue;
      }
      const int32_t at = base + hit;
      if (Exact(seeds[2 * at], seeds[2 * at + 1])) return at;
      base = at + 1;
    }
    return count;
  }
};

// The team's search from stream on over the draws its workers made ahead, as
// far as they are made. True when it found the candidate (S.Stream is then
// set as SkipAttemptsOnTeam leaves it); otherwise stream and beforeLast move
// past the attempts tested, for the search to go on from there.
template <typename Poll>
bool SearchMadeDraws(NetworkState& S, TeamSearch& P, const RemovalAttempts& attempts, StreamState& stream,
                     StreamState& beforeLast, Poll& poll) {
  SeedsAhead& A = P.Ahead;
  if (!A.Hold()) return false;
  const SeedsAhead::Held held{A};
  const int64_t at = A.PositionOf(stream);
  if (at < 0) return false;
  const uint64_t ready = A.ReadyDraws(), first = static_cast<uint64_t>(at);
  if (ready < first + SeedsAhead::kReadPast + kMadeChunkDraws) return false;
  const uint64_t chunks = (ready - first - SeedsAhead::kReadPast) / kMadeChunkDraws;
  ++S.TeamSearchesAhead;
  const uint64_t candidate = FindFirstCandidateIn(P, A.SeedsFrom(at), chunks, attempts, poll);
  if (candidate != UINT64_MAX) {
    // The stream before the attempt just ahead of the candidate.
    S.Stream = candidate == 0 ? beforeLast : A.StreamAt(first + 2 * (candidate - 1));
    return true;
  }
  const uint64_t past = first + chunks * kMadeChunkDraws;
  stream = A.StreamAt(past);
  beforeLast = A.StreamAt(past - 2);
  return false;
}

}  // namespace

void SkipAttemptsOnTeam(NetworkState& S, const WorldRecord& W, int64_t D) {
  const int32_t n = W.MemberCount();
  if (S.Threads <= 1 || n < S.TeamMinMembers) return;
  const RemovalAttempts attempts{S, W, D, AttemptScreen(static_cast<uint32_t>(n)), 1.0 / n};
  if (!attempts.screen.screens) return;
  // Most searches are short: the first attempts are walked here, in batches
  // as the event's own walk makes them, and only a search that lasts longer
  // goes to the team. beforeLast: the stream before the last attempt walked.
  uint32_t seeds[2 * (kScreenBatch + kCheckPadAttempts)] = {};
  StreamState stream = S.Stream, beforeLast = S.Stream;
  for (int32_t done = 0; done < S.TeamPrelude; done += kScreenBatch) {
    const int32_t size = std::min(kScreenBatch, S.TeamPrelude - done);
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
  StopCheck(S, static_cast<uint32_t>(S.TeamPrelude));
  if (!S.Team) S.Team = std::make_shared<TeamSearch>(S.Threads);
  if (S.Team->Workers.Size() == 1) {  // the system gave no thread
    S.Stream = beforeLast;
    return;
  }
  ++S.TeamSearches;
  TeamSearch& P = *S.Team;
  auto poll = [&S](uint32_t count) { StopCheck(S, count); };
  if (!SearchMadeDraws(S, P, attempts, stream, beforeLast, poll)) {
    const SearchOutcome found = FindFirstCandidate(P, stream, attempts, poll);
    S.Stream = found.Candidate == 0 ? beforeLast : found.Replay;
  }
  // The workers make the draws from where the event goes on.
  P.Ahead.ResumeUnlessAhead(S.Stream);
}

}  // namespace rux
