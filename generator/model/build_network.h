// One call of the generator up to its finished state, for the front ends of
// the library and for tests that look inside.
#pragma once

#include <cstdint>

#include "state/network_state.h"
#include <rux/rux.h>

namespace rux {

// Builds the network of one call from a copy of stream; the caller's stream
// is touched only by a call that succeeds, so a failure of any kind (bad
// arguments or RUX_THREADS, memory, a stop) leaves it as it was. On return
// S.Stream is the stream after the call.
// tuning, when given, replaces the thresholds of the parallel searches (tests
// send small worlds to the team with it).
struct SearchTuning {
  int32_t TeamMinMembers;
  int32_t TeamPrelude;
};
NetworkState BuildNetwork(int32_t NetSize, int32_t NLWs, int32_t NpLW, const StreamState& stream,
                          const GenerateOptions& options, const SearchTuning* tuning = nullptr);

}  // namespace rux
