#include <utility>
#include <vector>

#include "events.h"
#include "random_stream.h"
#include "selection.h"
#include "uniform_shares.h"

namespace rux {
namespace {

// Whether v is linked to one of the members at positions lo .. hi of W.
bool AnyNeighbourAmong(const NetworkState& S, int32_t v, const WorldRecord& W, int32_t lo, int32_t hi) {
  int32_t window[8];
  const int32_t size = hi - lo + 1;
  if (size > 8) return true;  // not told apart: the attempt is worked out in full
  for (int32_t k = 0; k < size; ++k) window[k] = W.Members[lo + k];
  for (int32_t b : S.AdjList[v])
    for (int32_t k = 0; k < size; ++k)
      if (window[k] == b) return true;
  return false;
}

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
  // date after the second removal.
  int32_t FirstEnd = W.Members[n - 1], SecondEnd = W.Members[n - 1];
  // Most attempts draw two members without a link between them. Such an
  // attempt is told apart from the few positions its second draw can land on;
  // the second end it chose is only worked out if a later attempt needs it.
  double unresolvedSecond = -1.0;
  auto resolveSecond = [&] {
    if (unresolvedSecond < 0) return;
    const int32_t second = LocateAgainstDegree(S, W, D, unresolvedSecond);
    if (second >= 0) SecondEnd = W.Members[second];
    unresolvedSecond = -1.0;
  };
  const double share = 1.0 / n;
  const AgainstDegreeWindow window(n);
  std::pair<int32_t, int32_t> removed[2];
  int32_t count = 0;
  while (count < 2) {
    StopCheck(S);
    const int32_t first = LocateUniform(n, share, DrawUniform(S.Stream));
    if (first >= 0) FirstEnd = W.Members[first];
    const double u2 = DrawUniform(S.Stream);
    S.CurrentDraw = u2;
    int32_t lo, hi;
    if (window.Find(u2, lo, hi) && !AnyNeighbourAmong(S, FirstEnd, W, lo, hi)) {
      unresolvedSecond = u2;
      continue;
    }
    const int32_t second = LocateAgainstDegree(S, W, D, u2);
    if (second >= 0) {
      SecondEnd = W.Members[second];
      unresolvedSecond = -1.0;
    } else {
      resolveSecond();  // no interval holds u2: the last end chosen stays
    }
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
