#include "events.h"

namespace ruxref {

void AddLocalWorld(NetworkState& S) {
  const int32_t W = S.WorldCount;
  S.WorldTable.emplace_back();
  S.InterLinkTally.WorldTotal.push_back(0);
  BuildCompleteWorld(S, W, S.NodeCount);
  ++S.WorldCount;
  S.NodeCount += S.NpLW;
}

}  // namespace ruxref
