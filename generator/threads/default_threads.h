// The thread count of a call that names none: the hardware threads that
// share the last-level cache of the processor the caller runs on (and that
// the process may run on), at most kMostDefaultThreads (tuning.h).
#pragma once

namespace rux {

int DefaultThreadCount();

// The processors in one last-level cache with the given one and in this
// process's CPU affinity mask, as the system describes its caches; 0 where it
// does not (no /sys/devices/system/cpu, other platforms).
int ThreadsSharingLastCache(int cpu);

}  // namespace rux
