// A random stream that Python code holds: its state and the lock that lets
// one call at a time draw from it, whichever Python thread makes the call.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

class SharedStream {
 public:
  explicit SharedStream(rux::StreamState state) : State_(state) {}
  SharedStream(const SharedStream&) = delete;
  SharedStream& operator=(const SharedStream&) = delete;

  // Runs use(state) with the stream to itself. Call it with the GIL held: it
  // releases the GIL while it waits and while use runs, so use must not touch
  // Python objects. A thread that already holds the stream (a signal handler
  // that runs inside a call on the same stream) gets a RuntimeError instead
  // of a deadlock.
  template <typename Use>
  void WithState(Use&& use);

  // The state, waiting for a call in progress to finish.
  rux::StreamState State();
  // Checks the state (ValueError with the library's message) and sets it.
  void SetState(rux::StreamState state);

 private:
  void ThrowIfHeldByThisThread() const;

  std::mutex Lock_;
  std::atomic<std::thread::id> Holder_{};
  rux::StreamState State_;
};

// The stream that calls without a stream of their own continue; it starts
// from the load state when the module is imported.
SharedStream& ModuleStream();

template <typename Use>
void SharedStream::WithState(Use&& use) {
  ThrowIfHeldByThisThread();
  pybind11::gil_scoped_release release;
  std::lock_guard<std::mutex> guard(Lock_);
  Holder_ = std::this_thread::get_id();
  struct ClearHolder {
    std::atomic<std::thread::id>& holder;
    ~ClearHolder() { holder = std::thread::id(); }
  } clear{Holder_};
  use(State_);
}

}  // namespace ruxpy
