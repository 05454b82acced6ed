// The GIL around the library's long calls, in a form that lets daemon
// threads end while the interpreter shuts down.
#pragma once

#include <Python.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace ruxpy {

inline bool InterpreterFinalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

// While the interpreter shuts down, a daemon thread that waits for the GIL
// is ended by unwinding its stack (pthread_exit). Inside one of the module's
// calls that unwinding runs through the binding's frames, whose Python
// objects are then freed without the GIL: a fatal error for a tuple or a
// list. So a thread that would take the GIL back inside a call once the
// interpreter is ending is parked for good instead, and the process exit
// ends it where it sleeps.
//
// The exit function that the module registers at import (MarkInterpreterEnding)
// runs before the interpreter starts to end daemon threads; it marks the end,
// then lets the threads already on their way to the GIL through, so that none
// is left waiting when the unwinding starts.
struct InterpreterEnd {
  std::atomic<bool> Ending{false};
  std::atomic<std::thread::id> EndingThread{};  // runs the exit functions, never parked
  std::atomic<int> TakingGil{0};                // threads between the test and the GIL
};
inline InterpreterEnd TheInterpreterEnd;

// Runs take (which takes the GIL) unless the interpreter is ending for this
// thread; false, with nothing taken, when it is.
template <typename Take>
bool TakeGilUnlessEnding(Take take) {
  InterpreterEnd& end = TheInterpreterEnd;
  const bool exempt = end.EndingThread.load() == std::this_thread::get_id();
  end.TakingGil.fetch_add(1);
  if (!exempt && (end.Ending.load() || InterpreterFinalizing())) {
    end.TakingGil.fetch_sub(1);
    return false;
  }
  take();
  end.TakingGil.fetch_sub(1);
  return true;
}

// Holds the GIL, taken by a thread that released it inside a call, for as
// long as it lives; unless the interpreter is ending for this thread, when
// nothing is taken and Held() is false.
class GilTakenUnlessEnding {
 public:
  GilTakenUnlessEnding() : held_(TakeGilUnlessEnding([this] { state_ = PyGILState_Ensure(); })) {}
  ~GilTakenUnlessEnding() {
    if (held_) PyGILState_Release(state_);
  }
  GilTakenUnlessEnding(const GilTakenUnlessEnding&) = delete;
  GilTakenUnlessEnding& operator=(const GilTakenUnlessEnding&) = delete;
  bool Held() const { return held_; }

 private:
  PyGILState_STATE state_{};
  bool held_;
};

[[noreturn]] inline void ParkForGood() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// The exit function: called with the GIL held. Waits at most a second for
// the threads on their way to the GIL.
inline void MarkInterpreterEnding() {
  InterpreterEnd& end = TheInterpreterEnd;
  end.EndingThread.store(std::this_thread::get_id());
  end.Ending.store(true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (end.TakingGil.load() > 0 && std::chrono::steady_clock::now() < until) {
    Py_BEGIN_ALLOW_THREADS
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Py_END_ALLOW_THREADS
  }
}

// Releases the GIL for as long as it lives. pybind11's gil_scoped_release
// takes it back in a destructor that may not throw, which would turn the
// unwinding of a thread that the interpreter still ends (when the exit
// function could not run first) into std::terminate; this destructor lets
// it pass.
class GilReleased {
 public:
  GilReleased() : state_(PyEval_SaveThread()) {}
  ~GilReleased() noexcept(false) {
    if (!TakeGilUnlessEnding([this] { PyEval_RestoreThread(state_); })) ParkForGood();
  }
  GilReleased(const GilReleased&) = delete;
  GilReleased& operator=(const GilReleased&) = delete;

 private:
  PyThreadState* state_;
};

}  // namespace ruxpy
