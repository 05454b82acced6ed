#include "signal_stop.h"

#include <chrono>
#include <memory>

#include "gil.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

constexpr std::chrono::milliseconds kSignalPollInterval{20};
constexpr std::chrono::milliseconds kProgressInterval{100};

// Asked at every call: after os.fork() the main thread is the forking one.
bool OnMainThread() {
  const py::object main = py::module_::import("threading").attr("main_thread")();
  return main.attr("ident").cast<unsigned long>() == PyThread_get_thread_ident();
}

struct Watch {
  bool Signals;
  ProgressReport* Progress;
  std::chrono::steady_clock::time_point LastSignals, LastProgress;
  int32_t Reported = -1;
};

}  // namespace

bool ReportProgress(const ProgressReport& progress, int32_t done) {
  if (progress.Callback.is_none()) return true;
  PyObject* result = PyObject_CallFunction(progress.Callback.ptr(), "ii", done, progress.Total);
  Py_XDECREF(result);
  return result != nullptr;
}

rux::StopQuery SignalStopQuery(ProgressReport& progress) {
  const bool signals = OnMainThread();
  const bool reports = !progress.Callback.is_none();
  if (!signals && !reports) return {};
  // The library asks often; the clock keeps the GIL traffic low.
  const auto now = std::chrono::steady_clock::now();
  auto watch = std::make_shared<Watch>(Watch{signals, reports ? &progress : nullptr, now, now});
  return [watch]() {
    const auto now = std::chrono::steady_clock::now();
    const bool signalsDue = watch->Signals && now - watch->LastSignals >= kSignalPollInterval;
    const bool progressDue = watch->Progress != nullptr && watch->Progress->Done != watch->Reported &&
                             now - watch->LastProgress >= kProgressInterval;
    if (!signalsDue && !progressDue) return false;
    // A daemon thread's call ends when the interpreter shuts down.
    const GilTakenUnlessEnding gil;
    if (!gil.Held()) return true;
    bool stop = false;
    if (signalsDue) {
      watch->LastSignals = now;
      stop = PyErr_CheckSignals() != 0;
    }
    if (!stop && progressDue) {
      watch->LastProgress = now;
      watch->Reported = watch->Progress->Done;
      stop = !ReportProgress(*watch->Progress, watch->Reported);
    }
    return stop;
  };
}

rux::StopQuery SignalStopQuery() {
  ProgressReport none;  // no callback: the query keeps no reference to it
  return SignalStopQuery(none);
}

}  // namespace ruxpy
