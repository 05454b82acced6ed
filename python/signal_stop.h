// Lets Ctrl-C stop a long generation that runs with the GIL released.
#pragma once

#include <rux/rux.h>

namespace ruxpy {

// A stop query for a call made on the current thread, to be created with the
// GIL held. On the main thread (the only one where Python runs signal
// handlers) it takes the GIL about every 20 ms to run the pending handlers
// and asks for a stop when one of them raised; the exception (normally
// KeyboardInterrupt) stays pending for the caller to raise. On other threads
// there is nothing to poll and it returns an empty query.
rux::StopQuery SignalStopQuery();

}  // namespace ruxpy
