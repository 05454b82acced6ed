// The long runs of attempts of the removal event on all of a call's threads.
#pragma once

#include <cstdint>

#include "state/network_state.h"

namespace rux {

// Before the removal event's next search in world W (drawn case, shares over
// the run's total D): advances S.Stream past the attempts that remove nothing,
// up to the first one that may remove a link, but for the last of them. The
// event's own walk from there makes that last attempt and goes on exactly as
// it would have from the start: what an attempt that removes nothing leaves
// behind (the ends it located, CurrentDraw, the fallbacks of the next
// attempt) depends on that attempt alone, as long as both its draws locate a
// member, and the team stops at any attempt whose draws might not. Does
// nothing for small worlds or a call on one thread. Searches that end within
// S.TeamPrelude attempts, or in worlds below S.TeamMinMembers, do
// not pay for the team's start and end (bench/run_thread_benchmarks.sh --break-even).
void SkipAttemptsOnTeam(NetworkState& S, const WorldRecord& W, int64_t D);

}  // namespace rux
