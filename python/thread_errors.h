// Readies the calling thread for throwing C++ exceptions later, while memory
// is still there.
#pragma once

namespace ruxpy {

// The first exception a thread throws makes glibc allocate the thread's block
// of the C++ runtime's thread-local data (the runtime is loaded with the
// module, after the thread started). When that allocation fails, glibc ends
// the process ("cannot allocate memory for thread-local data") instead of
// letting the call raise MemoryError. Touching that data at the start of
// every call makes the allocation happen then; after the first time on a
// thread it costs a few nanoseconds.
void PrepareThreadForExceptions();

}  // namespace ruxpy
