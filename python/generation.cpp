/*
 * Converts Python arguments to the generator's types and runs one generation on a shared stream.
 * Integers are first brought into 64 bits, then checked at that width, and narrowed only once they
 * have passed. Generate works on a copy of the stream's state and writes it back at the very end,
 * so an interrupted call or a raising progress callback leaves the stream where it was.
 */
#include "generation.h"

#include <Python.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <rux/threads.h>

#include "gil.h"
#include "signal_stop.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

// The value of an integer argument, clamped to the 64-bit range: anything
// beyond it is out of every range the library accepts anyway, and clamping
// lets the library's own check say so.
int64_t ClampedInteger(py::handle value) {
  PyObject* index = PyNumber_Index(value.ptr());
  if (index == nullptr) throw py::error_already_set();
  int overflow = 0;
  const long long result = PyLong_AsLongLongAndOverflow(index, &overflow);
  Py_DECREF(index);
  // On overflow the converted value is -1 with no Python error set, so both signs are settled
  // here, before -1 is examined as a possible error.
  if (overflow > 0) return std::numeric_limits<int64_t>::max();
  if (overflow < 0) return std::numeric_limits<int64_t>::min();
  if (result == -1 && PyErr_Occurred()) throw py::error_already_set();
  return result;
}

uint32_t Unsigned32(py::handle value, const char* name, const std::string& message) {
  const int64_t v = ClampedInteger(value);
  if (v < 0 || v > std::numeric_limits<uint32_t>::max())
    throw std::invalid_argument(std::string(name) + " " + message);
  return static_cast<uint32_t>(v);
}

}  // namespace

int64_t IntegerIn(py::handle value, const std::string& what, int64_t lo, int64_t hi) {
  // Tested before the conversion so that a float or a string gets a message that names the
  // argument.
  if (!PyIndex_Check(value.ptr())) throw py::type_error(what + " must be an int");
  const auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!integer) throw py::error_already_set();
  int overflow = 0;
  const long long v = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
  if (v == -1 && PyErr_Occurred()) throw py::error_already_set();
  // An overflowing integer arrives as v = -1, which may well lie inside lo .. hi, so overflow has
  // to be tested on its own.
  if (overflow != 0 || v < lo || v > hi)
    throw std::invalid_argument(what + " must lie in " + std::to_string(lo) + " .. " + std::to_string(hi));
  return v;
}

Shape ShapeFromArguments(py::handle netsize, py::handle nlws, py::handle nplw) {
  const int64_t n = ClampedInteger(netsize), l = ClampedInteger(nlws), p = ClampedInteger(nplw);
  // The check sees the 64-bit values: narrowed first, a netsize of 4294967301 would turn into 5
  // and pass.
  const std::string problem = rux::CheckArguments(n, l, p);
  if (!problem.empty()) throw std::invalid_argument(problem);
  return {static_cast<int32_t>(n), static_cast<int32_t>(l), static_cast<int32_t>(p)};
}

rux::StreamState StateFromArguments(py::handle seed, py::handle rand_state) {
  rux::StreamState state{};
  // A seed beyond 32 bits is turned into one the library rejects, for its message.
  const int64_t s = ClampedInteger(seed);
  state.Seed = s < 0 || s > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                 : static_cast<uint32_t>(s);
  // Runs before RandState is filled in, so a complaint here is about the seed; rand_state has its
  // own range check afterwards.
  const std::string problem = rux::CheckStreamState(state);
  if (!problem.empty()) throw std::invalid_argument(problem);
  state.RandState = Unsigned32(rand_state, "rand_state", "must lie in 0 .. 4294967295");
  return state;
}

rux::StreamState StateFromPair(py::handle pair) {
  if (!PySequence_Check(pair.ptr()) || PySequence_Size(pair.ptr()) != 2) {
    // PySequence_Size may have failed with an error of its own, which must be cleared before the
    // TypeError replaces it.
    PyErr_Clear();
    throw py::type_error("a stream state is a pair (seed, rand_state)");
  }
  const auto items = py::reinterpret_borrow<py::sequence>(pair);
  return StateFromArguments(items[0], items[1]);
}

int ThreadsArgument(py::handle threads) {
  const int64_t count = ClampedInteger(threads);
  // The message quotes the argument as given, since count may be the clamped value: 10**30 is
  // checked as 9223372036854775807.
  if (!rux::CheckThreadCount("threads", count).empty())
    throw std::invalid_argument(rux::ThreadCountMessage("threads", py::str(threads)));
  return static_cast<int>(count);
}

py::tuple StateToPair(rux::StreamState state) { return py::make_tuple(state.Seed, state.RandState); }

rux::Network Generate(const Shape& shape, SharedStream& stream, int threads, py::handle progress) {
  if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
    throw py::type_error("progress= takes a callable progress(done, total) or None");
  ProgressReport report{progress, shape.NetSize, 0};
  rux::GenerateOptions options;
  options.Threads = threads;
  options.StopRequested = SignalStopQuery(report);
  // Called during generation without the GIL, so it only stores a number and touches no Python
  // object.
  if (!progress.is_none()) options.Progress = [&report](int32_t nodes) { report.Done = nodes; };
  rux::Network net;
  bool stopped = false;
  stream.WithState([&](rux::StreamState& state) {
    rux::StreamState next = state;
    try {
      net = rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW, next, options);
    } catch (const rux::Interrupted&) {
      stopped = true;
      return;
    }
    if (!progress.is_none()) {
      // The closing report calls Python, so the GIL is needed again. When it cannot be had, the
      // test short-circuits before the callback and the call counts as stopped.
      const GilTakenUnlessEnding gil;
      stopped = !gil.Held() || !ReportProgress(report, shape.NetSize);
    }
    // The one place where the stream advances; the network in net is already complete by then.
    if (!stopped) state = next;
  });
  if (stopped) {
    // The exception of the signal handler or of the progress callback is pending.
    if (PyErr_Occurred()) throw py::error_already_set();
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  return net;
}

}  // namespace ruxpy
