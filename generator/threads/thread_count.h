// How many threads a call uses: the caller's number, else the environment
// variable RUX_THREADS, else the default of threads/default_threads.h (the
// rule and ResolveThreadCount are public: <rux/threads.h>).
#pragma once

#include <rux/threads.h>

namespace rux {

// Hardware threads available to this process: the CPU affinity mask where
// the platform has one, else std::thread::hardware_concurrency(); at least 1.
int AvailableHardwareThreads();

}  // namespace rux
