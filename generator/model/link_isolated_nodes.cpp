#include "model/events.h"
#include "draws/random_stream.h"
#include "draws/uniform_shares.h"

namespace rux {

void LinkIsolatedNodes(NetworkState& S) {
  for (int32_t j = 0; j < S.NetSize; ++j) {
    // Between two links made here a list holds exactly its degree.
    if (S.Nodes[j].ListSize != 0) continue;
    const int32_t w = S.Nodes[j].World;
    const WorldRecord& W = S.WorldTable[w];
    const int32_t n = W.MemberCount();
    // The only member of its world has nobody to link to: it stays isolated.
    if (n < 2) continue;
    int32_t Partner = -1;
    while (Partner < 0) {
      StopCheck(S);
      const int32_t k = LocateUniform(n, DrawUniform(S.Stream));
      if (k >= 0 && W.Members[k] != j) Partner = W.Members[k];
    }
    ChangeTotalDegree(S, w, 2);
    AddLink(S, Partner, j);
    ChangeDegree(S, Partner, 1);
    ChangeDegree(S, j, 1);
  }
}

}  // namespace rux
