#include "events.h"

#include "selection.h"

namespace ruxref {
namespace {

bool HasTwoLinkedMembers(const NetworkState& S, const WorldRecord& W) {
  int32_t linked = 0;
  for (int32_t m : W.Members)
    if (S.Degree[m] > 0 && ++linked == 2) return true;
  return false;
}

}  // namespace

void AddNode(NetworkState& S) {
  ChooseWorld(S);  // this world draw does not become CurrentDraw
  const int32_t w = S.ChosenWorld;
  WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int32_t NewNode = S.NodeCount;

  // Degree shares need two members with links; otherwise the members are
  // weighed equally, so that two distinct targets can always be found.
  if (HasTwoLinkedMembers(S, W)) {
    const double T = static_cast<double>(W.TotalDegree);
    double sum = 0.0;
    for (int32_t j = 0; j < n; ++j) {
      S.MemberProb[j] = S.Degree[W.Members[j]] / T;
      sum += S.MemberProb[j];
      S.MemberCum[j] = sum;
    }
  } else {
    FillUniformShares(S.MemberProb.data(), S.MemberCum.data(), n);
  }

  // Targets are drawn until two distinct members are linked; a draw that
  // lands on nobody or on a member already picked leaves LastTarget as it was.
  int32_t links = 0;
  while (links < 2) {
    const double u = DrawUniform();
    S.CurrentDraw = u;
    const int32_t k = RouletteSelect(S.MemberCum.data(), n, u, -1);
    if (k >= 0 && !S.PickFlag[W.Members[k]]) S.LastTarget = W.Members[k];
    if (!S.PickFlag[S.LastTarget]) {
      S.PickFlag[S.LastTarget] = 1;
      AddLink(S, S.LastTarget, NewNode);
      ++links;
    }
  }

  W.TotalDegree += 4;
  AppendMember(S, w, NewNode);
  ++S.NodeCount;
  for (int32_t j = 0; j < n; ++j) S.PickFlag[W.Members[j]] = 0;
}

}  // namespace ruxref
