// Consistency check of a network state, run after every event in the checked
// build (RUX_CHECK_INVARIANTS) that the tests use.
#pragma once

#include "state/network_state.h"

namespace rux {

// Throws std::logic_error naming the first broken rule: a world's TotalDegree
// differs from its members' degrees, a world's inter-world total differs from
// its links, a self-link, a repeated link, a link stored at one end only, a
// degree that differs from its list, or a world's sums and counters that
// differ from its members.
void CheckInvariants(const NetworkState& S);

}  // namespace rux
