#include <utility>
#include <vector>

#include "model/events.h"
#include "search/parallel_removal_search.h"
#include "draws/random_stream.h"
#include "search/removal_search.h"
#include "draws/selection.h"
#include "draws/uniform_shares.h"

namespace rux {
namespace {

// Worlds from this size on keep their Neighbours once a removal search runs
// in them; below it the search reads the lists.
constexpr int32_t kTrackedWorldSize = 128;

void RemoveWorldLink(NetworkState& S, int32_t w, int32_t a, int32_t b) {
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
      for (int32_t b : S.AdjList[a])
        if (a < b && S.NodeWorld[b] == w) internal.emplace_back(a, b);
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
  int32_t SecondEnd = W.Members[n - 1];
  const double share = 1.0 / n;
  std::pair<int32_t, int32_t> removed[2];
  int32_t count = 0;
  while (count < 2) {
    SkipAttemptsInParallel(S, W, D);
    const RemovalCandidate c = FindRemovalCandidate(S, W, FirstPosition);
    S.CurrentDraw = c.u2;
    FirstPosition = c.FirstPosition;
    const int32_t first = LocateUniform(n, share, c.u1);
    if (first >= 0) FirstPosition = first;
    int32_t second = LocateAgainstDegree(S, W, D, c.u2);
    // No interval holds u2: SecondEnd stays as the last miss located it.
    if (second < 0 && c.LastMissU2 >= 0) second = LocateAgainstDegree(S, W, D, c.LastMissU2);
    if (second >= 0) SecondEnd = W.Members[second];
    const int32_t FirstEnd = W.Members[FirstPosition];
    if (FirstEnd == SecondEnd || !HasLink(S, SecondEnd, FirstEnd)) continue;
    RemoveWorldLink(S, w, FirstEnd, SecondEnd);
    removed[count++] = {FirstEnd, SecondEnd};
  }
  for (const auto& [a, b] : removed) {
    ChangeDegree(S, a, -1);
    ChangeDegree(S, b, -1);
  }
}

}  // namespace rux
