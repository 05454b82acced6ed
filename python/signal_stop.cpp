#include "signal_stop.h"

#include <Python.h>

#include <chrono>
#include <memory>

namespace ruxpy {
namespace {

unsigned long MainThreadIdent = 0;
constexpr std::chrono::milliseconds kSignalPollInterval{20};

}  // namespace

void RememberMainThread() {
  PyObject* threading = PyImport_ImportModule("threading");
  if (threading == nullptr) {
    PyErr_Clear();
    return;
  }
  PyObject* main = PyObject_CallMethod(threading, "main_thread", nullptr);
  PyObject* ident = main == nullptr ? nullptr : PyObject_GetAttrString(main, "ident");
  if (ident != nullptr) MainThreadIdent = PyLong_AsUnsignedLong(ident);
  if (PyErr_Occurred()) PyErr_Clear();
  Py_XDECREF(ident);
  Py_XDECREF(main);
  Py_DECREF(threading);
}

rux::StopQuery SignalStopQuery() {
  if (MainThreadIdent == 0 || PyThread_get_thread_ident() != MainThreadIdent) return {};
  // The library calls the query often; the clock keeps the GIL traffic low.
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
