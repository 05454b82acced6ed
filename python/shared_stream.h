// A random stream that Python code holds: its state and the lock that lets
// one call at a time draw from it, whichever Python thread makes the call.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include <pybind11/pybind11.h>
#include <rux/rux.h>

#include "gil.h"

namespace ruxpy {

class SharedStream {
 public:
  explicit SharedStream(rux::StreamState state) : state_(state) {}
  SharedStream(const SharedStream&) = delete;
  SharedStream& operator=(const SharedStream&) = delete;

  // Runs use(state) with the stream to itself. Call it with the GIL held: it
  // releases the GIL while it waits and while use runs, so use must not touch
  // Python objects unless it takes the GIL itself. While it waits for another
  // thread's call it runs the pending signal handlers every few milliseconds,
  // so Ctrl-C ends the wait with KeyboardInterrupt. A thread that already
  // holds the stream (a signal handler or a progress callback that runs
  // inside a call on the same stream) gets a RuntimeError instead of a
  // deadlock.
  template <typename Use>
  void WithState(Use&& use);

  // The state, waiting for a call in progress to finish.
  rux::StreamState State();
  // Checks the state (ValueError with the library's message) and sets it.
  void SetState(rux::StreamState state);

 private:
  void ThrowIfHeldByThisThread() const;
  bool TryTake();
  void Take();
  void Give();

  // 0 when the stream is free, else the fork generation of the process in
  // which a thread took it. A process forked while one of its threads held
  // the stream sees an older generation: that thread does not exist in the
  // child, so the child may take the stream over instead of waiting for ever.
  std::atomic<uint64_t> takenIn_{0};
  std::atomic<std::thread::id> holder_{};
  rux::StreamState state_;
};

// The stream that calls without a stream of their own continue; it starts
// from the load state when the module is imported.
SharedStream& ModuleStream();

template <typename Use>
void SharedStream::WithState(Use&& use) {
  ThrowIfHeldByThisThread();
  Take();
  struct Release {
    SharedStream& stream;
    ~Release() { stream.Give(); }
  } release{*this};
  GilReleased unlocked;
  use(state_);
}

}  // namespace ruxpy
