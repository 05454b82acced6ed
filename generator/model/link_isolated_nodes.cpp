#include <algorithm>
#include <vector>

#include "model/events.h"
#include "draws/random_stream.h"
#include "draws/uniform_shares.h"

namespace rux {

void LinkIsolatedNodes(NetworkState& S) {
  // The nodes without links, found by walking the worlds' list records in
  // order, then taken in id order. A link made here only ever takes a node
  // out of that set, which is why each is looked at again when its turn
  // comes.
  std::vector<int32_t> isolated;
  for (const WorldRecord& W : S.WorldTable)
    for (int32_t p = 0; p < W.MemberCount(); ++p)
      if (W.MemberLists[p].ListSize == 0) isolated.push_back(W.Members[p]);
  std::sort(isolated.begin(), isolated.end());
  for (const int32_t j : isolated) {
    // Between two links made here a list holds exactly its degree.
    if (LinksOf(S, j).size() != 0) continue;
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
