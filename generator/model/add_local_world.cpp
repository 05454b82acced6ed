/*
 * Appends one complete world; its ids start at the old NodeCount, which therefore rises
 * afterwards.
 */
#include "model/events.h"
#include "draws/selection.h"

namespace rux {

void AddLocalWorld(NetworkState& S) {
  AddCompleteWorld(S, S.NodeCount);
  S.NodeCount += S.NpLW;
  RebuildWorldShares(S);
}

}  // namespace rux
