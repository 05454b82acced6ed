#include "events.h"

#include "selection.h"

namespace ruxref {

void LinkIsolatedNodes(NetworkState& S) {
  for (int32_t j = 0; j < S.NetSize; ++j) {
    if (S.Degree[j] != 0) continue;
    const int32_t w = S.NodeWorld[j];
    WorldRecord& W = S.WorldTable[w];
    const int32_t n = W.MemberCount();
    // The only member of its world has nobody to link to: it stays isolated.
    if (n < 2) continue;
    FillUniformShares(S.RepairProb.data(), S.RepairCum.data(), n);
    int32_t Partner = -1;
    while (Partner < 0) {
      const int32_t k = RouletteSelect(S.RepairCum.data(), n, DrawUniform(), -1);
      if (k >= 0 && W.Members[k] != j) Partner = W.Members[k];
    }
    W.TotalDegree += 2;
    AddLink(S, Partner, j);
  }
}

}  // namespace ruxref
