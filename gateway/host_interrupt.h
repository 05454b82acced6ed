// Whether the host has a user interrupt (Ctrl-C) pending, for the generator's
// stop query.
#pragma once

#include <rux/rux.h>

namespace rux_gateway {

// True while the host holds an interrupt it has not yet acted on. Always
// false in a host that offers no way to ask.
bool HostInterruptPending();

// A stop query that asks HostInterruptPending, or an empty one (no polling at
// all) when the host offers no way to ask.
rux::StopQuery HostStopQuery();

}  // namespace rux_gateway
