// What a long call does on its own thread while it runs with the GIL
// released: run Python's signal handlers, so that Ctrl-C stops it, and report
// its progress to a Python callable.
#pragma once

#include <cstdint>

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// The progress of one call: Done is written by the library's progress
// observer on the calling thread and read by the stop query on the same
// thread. Callback is a Python callable progress(done, total), or None.
struct ProgressReport {
  pybind11::handle Callback;
  int32_t Total = 0;
  int32_t Done = 0;
};

// A stop query for a call made on the current thread, to be created with the
// GIL held; empty when there is nothing to watch. On the main thread (the
// only one where Python runs signal handlers) it takes the GIL about every
// 20 ms to run the pending handlers; on any thread with a callback it calls
// progress(done, total) at most about ten times a second, when done has
// moved. It asks for a stop when a handler or the callback raised; that
// exception (normally KeyboardInterrupt) stays pending for the caller to raise.
rux::StopQuery SignalStopQuery(ProgressReport& progress);
// The same for a call without progress reports.
rux::StopQuery SignalStopQuery();

// Calls progress(done, total) with the GIL held, when there is a callback;
// false when it raised, its exception pending.
bool ReportProgress(const ProgressReport& progress, int32_t done);

}  // namespace ruxpy
