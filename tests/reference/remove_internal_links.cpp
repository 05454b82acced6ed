#include <utility>
#include <vector>

#include "events.h"
#include "selection.h"

namespace ruxref {
namespace {

// The links of world w whose both ends are members of w.
std::vector<std::pair<int32_t, int32_t>> InternalLinks(const NetworkState& S, int32_t w) {
  std::vector<std::pair<int32_t, int32_t>> links;
  for (int32_t a : S.WorldTable[w].Members)
    for (int32_t b : S.AdjList[a])
      if (a < b && S.NodeWorld[b] == w) links.emplace_back(a, b);
  return links;
}

}  // namespace

void RemoveInternalLinks(NetworkState& S) {
  if (const auto draw = ChooseWorld(S)) S.CurrentDraw = *draw;
  const int32_t w = S.ChosenWorld;
  WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int64_t D = W.TotalDegree;
  const auto internal = InternalLinks(S, w);
  const int64_t LinkedPairs = static_cast<int64_t>(internal.size());

  if (LinkedPairs == 2) {
    // Remove both; removal keeps the order of the remaining list entries, so
    // the order in which the two go makes no difference.
    for (const auto& [a, b] : internal) {
      W.TotalDegree -= 2;
      RemoveLink(S, a, b);
    }
    return;
  }
  if (LinkedPairs < 2) return;

  // Anti-preferential shares: the fewer links a member has, the likelier it is
  // to lose one.
  FillUniformShares(S.WorldWeight.data(), S.WorldCum.data(), n);
  const double r = 1.0 / (n - 1);
  double sum = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    S.MemberProb[k] = (1.0 - S.Degree[W.Members[k]] / static_cast<double>(D)) * r;
    sum += S.MemberProb[k];
    S.MemberCum[k] = sum;
  }

  int32_t FirstEnd = W.Members[n - 1], SecondEnd = W.Members[n - 1];
  int32_t removed = 0;
  while (removed < 2) {
    DrawEndPair(S, W, FirstEnd, SecondEnd);
    if (FirstEnd == SecondEnd || S.Degree[SecondEnd] == 0) continue;
    if (HasLink(S, SecondEnd, FirstEnd)) {
      W.TotalDegree -= 2;
      RemoveLink(S, FirstEnd, SecondEnd);
      ++removed;
    }
  }
}

}  // namespace ruxref
