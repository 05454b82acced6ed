#include "events.h"
#include "selection.h"

namespace ruxref {

void AddInternalLinks(NetworkState& S) {
  if (const auto draw = ChooseWorld(S)) S.CurrentDraw = *draw;
  WorldRecord& W = S.WorldTable[S.ChosenWorld];
  const int32_t n = W.MemberCount();
  const int64_t D = W.TotalDegree;
  const int64_t X = S.InterLinkTally.WorldTotal[S.ChosenWorld];
  const int64_t FreeSlots = (static_cast<int64_t>(n - 1) * n) / 2 - (D - X) / 2;

  if (FreeSlots == 2) {
    // Complete the world: link every member pair still without a link.
    for (int32_t i = 0; i + 1 < n; ++i)
      for (int32_t j = i + 1; j < n; ++j) {
        const int32_t a = W.Members[i], b = W.Members[j];
        if (!HasLink(S, a, b)) {
          W.TotalDegree += 2;
          AddLink(S, a, b);
        }
      }
    return;
  }
  if (FreeSlots < 2) return;

  FillUniformShares(S.WorldWeight.data(), S.WorldCum.data(), n);
  if (D == 0) {
    // Without links the degree shares are 0/0; the second end is then drawn
    // uniformly like the first.
    FillUniformShares(S.MemberProb.data(), S.MemberCum.data(), n);
  } else {
    double sum = 0.0;
    for (int32_t k = 0; k < n; ++k) {
      S.MemberProb[k] = S.Degree[W.Members[k]] / static_cast<double>(D);
      sum += S.MemberProb[k];
      S.MemberCum[k] = sum;
    }
  }

  int32_t FirstEnd = W.Members[n - 1], SecondEnd = W.Members[n - 1];
  int32_t links = 0;
  while (links < 2) {
    DrawEndPair(S, W, FirstEnd, SecondEnd);
    if (FirstEnd == SecondEnd) continue;
    if (S.Degree[SecondEnd] > 0 && HasLink(S, SecondEnd, FirstEnd)) continue;
    W.TotalDegree += 2;
    AddLink(S, FirstEnd, SecondEnd);
    ++links;
  }
}

}  // namespace ruxref
