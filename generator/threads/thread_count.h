// How many threads a call uses: the caller's number, else the environment
// variable RUX_THREADS, else the default of threads/default_threads.h.
#pragma once

#include <string>

namespace rux {

// The most threads a call starts; larger requests are cut to this.
constexpr int kMaxThreads = 256;

// Reads a thread count as RUX_THREADS and --threads take it: a whole number
// 0 .. kMaxThreads (0: the default count), spaces around it allowed.
// Returns false for anything else (empty, signs, letters, out of range).
bool ParseThreadCount(const std::string& text, int& count);

// Hardware threads available to this process: the CPU affinity mask where
// the platform has one, else std::thread::hardware_concurrency(); at least 1.
int AvailableHardwareThreads();

// The thread count of a call asked for `requested` threads (GenerateOptions
// Threads): requested if positive, else RUX_THREADS if set and not 0, else
// DefaultThreadCount(); at most kMaxThreads. Throws
// std::invalid_argument, naming the variable, when RUX_THREADS is set to
// something ParseThreadCount rejects, or when requested is negative. Builds
// without threads always get 1.
int ResolveThreadCount(int requested);

}  // namespace rux
