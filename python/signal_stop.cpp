#include "signal_stop.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <memory>

namespace py = pybind11;

namespace ruxpy {
namespace {

constexpr std::chrono::milliseconds kSignalPollInterval{20};

// Asked at every call: after os.fork() the main thread is the forking one.
bool OnMainThread() {
  const py::object main = py::module_::import("threading").attr("main_thread")();
  return main.attr("ident").cast<unsigned long>() == PyThread_get_thread_ident();
}

}  // namespace

rux::StopQuery SignalStopQuery() {
  if (!OnMainThread()) return {};
  // The library asks often; the clock keeps the GIL traffic low.
  auto last = std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
  return [last]() {
    const auto now = std::chrono::steady_clock::now();
    if (now - *last < kSignalPollInterval) return false;
    *last = now;
    const PyGILState_STATE gil = PyGILState_Ensure();
    const bool raised = PyErr_CheckSignals() != 0;
    PyGILState_Release(gil);
    return raised;
  };
}

}  // namespace ruxpy
