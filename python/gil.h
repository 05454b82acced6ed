// Releases the GIL for as long as it lives, in a form that lets a daemon
// thread end while the interpreter shuts down.
#pragma once

#include <Python.h>

namespace ruxpy {

// Taking the GIL back while the interpreter shuts down ends the thread by
// unwinding its stack (pthread_exit). pybind11's gil_scoped_release takes it
// back in a destructor that may not throw, which turns that unwinding into
// std::terminate; this destructor lets it pass.
class GilReleased {
 public:
  GilReleased() : state_(PyEval_SaveThread()) {}
  ~GilReleased() noexcept(false) { PyEval_RestoreThread(state_); }
  GilReleased(const GilReleased&) = delete;
  GilReleased& operator=(const GilReleased&) = delete;

 private:
  PyThreadState* state_;
};

inline bool InterpreterFinalizing() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

}  // namespace ruxpy
