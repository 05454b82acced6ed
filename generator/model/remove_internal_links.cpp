#include <utility>
#include <vector>

#include "draws/selection.h"
#include "model/events.h"
#include "removal/removal_attempt.h"
#include "removal/removal_search.h"
#include "removal/team_removal_search.h"
#include "tuning.h"

namespace rux {
namespace {

template <typename End>
void RemoveWorldLink(NetworkState& S, int32_t w, const End& a, const End& b) {
  ChangeTotalDegree(S, w, -2);
  RemoveLink(S, a, b);
}

}  // namespace

void RemoveInternalLinks(NetworkState& S) {
  if (const auto draw = ChooseWorld(S)) S.CurrentDraw = *draw;
  const int32_t w = S.ChosenWorld;
  const WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int64_t D = W.TotalDegree;
  // Every internal link adds 2 to the world's total, every inter-world link 1.
  const int64_t LinkedPairs = (D - W.InterWorldLinks) / 2;

  if (LinkedPairs == 2) {
    std::vector<std::pair<int32_t, int32_t>> internal;
    for (int32_t a : W.Members)
      for (int32_t b : LinksOf(S, a))
        if (a < b && S.Nodes[b].World == w) internal.emplace_back(a, b);
    for (const auto& [a, b] : internal) {
      RemoveWorldLink(S, w, a, b);
      ChangeDegree(S, a, -1);
      ChangeDegree(S, b, -1);
    }
    return;
  }
  if (LinkedPairs < 2) return;

  // Shares as the world was when the run started; degrees are brought up to
  // date after the second removal. The search skips the attempts that
  // cannot remove a link; each candidate it finds is worked out here by the
  // exact rules.
  if (n >= kTrackedWorldSize) TrackInternalNeighbours(S, w);
  int32_t FirstPosition = n - 1;
  MemberAt SecondEnd = MemberOf(S, w, n - 1);
  const double share = 1.0 / n;
  std::pair<MemberAt, MemberAt> removed[2];
  int32_t count = 0;
  while (count < 2) {
    SkipAttemptsOnTeam(S, W, D);
    const RemovalCandidate c = FindRemovalCandidate(S, W, FirstPosition);
    S.CurrentDraw = c.u2;
    FirstPosition = c.FirstPosition;
    const AttemptEnds ends = LocateAttemptEnds(W, D, share, c.u1, c.u2);
    if (ends.First >= 0) FirstPosition = ends.First;
    int32_t second = ends.Second;
    // No interval holds u2: SecondEnd stays as the last miss located it.
    if (second < 0 && c.LastMissU2 >= 0) second = LocateAgainstDegree(W, D, c.LastMissU2);
    if (second >= 0) SecondEnd = MemberOf(S, w, second);
    const MemberAt FirstEnd = MemberOf(S, w, FirstPosition);
    if (!RemovesLink(S, FirstEnd, SecondEnd)) continue;
    RemoveWorldLink(S, w, FirstEnd, SecondEnd);
    removed[count++] = {FirstEnd, SecondEnd};
  }
  for (const auto& [a, b] : removed) {
    ChangeDegree(S, a, -1);
    ChangeDegree(S, b, -1);
  }
}

}  // namespace rux
