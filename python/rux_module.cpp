// The Python module rux: networks of the generator library as NumPy, SciPy
// and NetworkX objects.
//
// Every method takes self as a handle and reads it through Net(self) or
// Str(self), which raise TypeError for an object that holds no value (made by
// __new__ or by a pickle without its state) instead of reading memory that
// was never set.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include <rux/rux.h>
#include <rux/version.h>

#include "conversions.h"
#include "docstrings.h"
#include "ensemble.h"
#include "generation.h"
#include "gil.h"
#include "instances.h"
#include "network_pickle.h"
#include "network_stats.h"
#include "network_write.h"
#include "seeds.h"
#include "shared_stream.h"
#include "thread_errors.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace ruxpy {
namespace {

constexpr const char* kStreamName = "rux.Stream";
constexpr const char* kNetworkName = "rux.Network";

SharedStream& Str(py::handle self) { return Initialised<SharedStream>(self, kStreamName); }
const rux::Network& Net(py::handle self) { return Initialised<rux::Network>(self, kNetworkName); }

// Picks the stream a call draws from and returns a reference to it. With neither argument that is
// the module's stream; a rux.Stream under either name is used itself, so the call advances the
// caller's object. Any other seed makes a new stream, which fresh owns: the caller must keep fresh
// alive for as long as it uses the reference. For example, seed=5 fills fresh with Seed 5 and the
// load state's RandState.
SharedStream& StreamArgument(py::handle stream, py::handle seed, std::unique_ptr<SharedStream>& fresh) {
  if (!stream.is_none() && !seed.is_none()) throw py::type_error("give stream= or seed=, not both");
  py::handle chosen = stream.is_none() ? seed : stream;
  if (chosen.is_none()) return ModuleStream();
  if (py::isinstance<SharedStream>(chosen)) return Str(chosen);
  // A stream= of another type stops here instead of being read as a seed: stream=5 raises
  // TypeError, while seed=5 goes on.
  if (!stream.is_none()) throw py::type_error("stream= takes a rux.Stream");
  fresh = std::make_unique<SharedStream>(StateFromSeed(seed));
  return *fresh;
}

// Shape and threads are checked before StreamArgument runs, because a numpy.random.Generator or
// random.Random given as seed= is advanced by one draw there, and a call refused for its shape
// leaves it alone. fresh is declared ahead of the call to Generate so that a new stream outlives
// it.
rux::Network GenerateFrom(py::handle netsize, py::handle nlws, py::handle nplw, py::handle stream,
                          py::handle seed, py::handle threads, py::handle progress) {
  PrepareThreadForExceptions();
  const Shape shape = ShapeFromArguments(netsize, nlws, nplw);
  const int threadCount = ThreadsArgument(threads);
  std::unique_ptr<SharedStream> fresh;
  return Generate(shape, StreamArgument(stream, seed, fresh), threadCount, progress);
}

// Takes one copy of the state, so both numbers belong to the same moment even when other threads
// draw from the stream. Inside a progress callback of a call on this same stream it raises
// RuntimeError, as State() does.
std::string StreamRepr(py::handle self) {
  const rux::StreamState state = Str(self).State();
  return "rux.Stream(seed=" + std::to_string(state.Seed) + ", rand_state=" + std::to_string(state.RandState) + ")";
}

std::string NetworkRepr(py::handle self) {
  const rux::Network& net = Net(self);
  return "<rux.Network: " + std::to_string(net.NetSize) + " nodes, " + std::to_string(net.Links.size()) +
         " links, " + std::to_string(net.WorldCount) + " worlds>";
}

py::object NotImplemented() { return py::reinterpret_borrow<py::object>(Py_NotImplemented); }

}  // namespace
}  // namespace ruxpy

// Fills the module when Python imports it. Nearly all arguments are bound as plain handles, which
// match any object, so pybind11's own type matching lets them through and the conversion functions
// choose the exception and its message.
PYBIND11_MODULE(rux, m) {
  using namespace ruxpy;
  PrepareThreadForExceptions();
  // Daemon threads inside a call must not be unwound by the interpreter's
  // end (gil.h): the exit function marks it first.
  py::module_::import("atexit").attr("register")(py::cpp_function(&MarkInterpreterEnding));
  // NumPy's C interface is set up here, once, while import holds the GIL:
  // set up on first use instead, two threads making that first use at once
  // deadlock (one holds the set-up's guard and waits for the GIL, the other
  // holds the GIL and waits for the guard). Without NumPy the module still
  // imports, and the arrays raise ImportError.
  try {
    py::detail::npy_api::get();
  } catch (py::error_already_set&) {
  }
  // Every docstring starts with its signature in the form that
  // inspect.signature reads.
  py::options options;
  // Has to come before the definitions below, as pybind11 reads the setting while it binds each
  // one; the destructor of options restores the old setting.
  options.disable_function_signatures();
  m.doc() = doc::kModule;
  m.attr("__version__") = rux::kVersion;
  m.attr("LOAD_STATE") = StateToPair(rux::LoadStreamState);

  // No __hash__ is bound beside __eq__, so pybind11 sets it to None and a Stream cannot be a dict
  // key: its state, and with it its equality, changes as calls draw from it.
  py::class_<SharedStream> stream(m, "Stream", doc::kStream);
  stream
      .def(py::init([](py::handle seed, py::handle rand_state) {
             PrepareThreadForExceptions();
             return std::make_unique<SharedStream>(StateFromArguments(seed, rand_state));
           }),
           "seed"_a = rux::LoadStreamState.Seed, "rand_state"_a = rux::LoadStreamState.RandState,
           doc::kStreamInit)
      .def_property(
          "state", [](py::handle self) { return StateToPair(Str(self).State()); },
          [](py::handle self, py::handle pair) { Str(self).SetState(StateFromPair(pair)); }, doc::kStreamState)
      .def_property_readonly(
          "seed", [](py::handle self) { return Str(self).State().Seed; }, "The Seed of the Park-Miller step.")
      .def_property_readonly(
          "rand_state", [](py::handle self) { return Str(self).State().RandState; },
          "The state of the 15-bit source.")
      .def(
          "generate",
          [](py::handle self, py::handle netsize, py::handle nlws, py::handle nplw, py::handle threads,
             py::handle progress) {
            SharedStream& stream = Str(self);
            const Shape shape = ShapeFromArguments(netsize, nlws, nplw);
            return Generate(shape, stream, ThreadsArgument(threads), progress);
          },
          "netsize"_a, "nlws"_a, "nplw"_a, py::kw_only(), "threads"_a = 0, "progress"_a = py::none(),
          doc::kStreamGenerate)
      .def_static(
          "job", [](py::handle index) { return std::make_unique<SharedStream>(JobState(JobIndex(index))); }, "index"_a,
          doc::kStreamJob)
      .def("__repr__", &StreamRepr, doc::kStreamRepr)
      .def(
          "__eq__",
          [](py::handle self, py::handle other) -> py::object {
            // Each State() call takes its stream and gives it back before the next one starts. So
            // s == s does not trip the check for a thread that already holds the stream, and a ==
            // b in one thread cannot deadlock with b == a in another.
            SharedStream& stream = Str(self);
            // Lets Python try the other operand's __eq__ and then fall back to identity, so
            // comparing with an unrelated object gives False rather than an error.
            if (!py::isinstance<SharedStream>(other)) return NotImplemented();
            return py::bool_(stream.State() == Str(other).State());
          },
          doc::kStreamEq)
      .def("__reduce__",
           [](py::handle self) { return py::make_tuple(self.attr("__class__"), StateToPair(Str(self).State())); },
           doc::kReduce);
  // Not bound under its own name: pybind11 takes a function named
  // __setstate__ for a constructor, which it skips on an object that is set up.
  stream.attr("__setstate__") = py::cpp_function(
      [](py::handle self, py::handle pair) {
        // Pickles made by __reduce__ hold the class and its two constructor arguments but no
        // separate state, so loading them calls the constructor and does not come here.
        Initialise<SharedStream>(
            self, [&] { return std::make_unique<SharedStream>(StateFromPair(pair)); }, kStreamName);
      },
      py::is_method(stream), py::name("set_up_from_state"), doc::kStreamSetstate);

  // A network can be a dict key, so its value must not change once it is built: the properties
  // have no setters, and Net() hands the methods a const reference.
  py::class_<rux::Network> network(m, "Network", doc::kNetwork);
  network
      .def(py::init([](py::handle edges, py::handle worlds) {
             PrepareThreadForExceptions();
             return std::make_unique<rux::Network>(NetworkFromArrays(edges, worlds));
           }),
           "edges"_a, "worlds"_a, doc::kNetworkInit)
      .def_property_readonly("edges", [](py::handle self) { return EdgesView(Net(self), self); }, doc::kEdges)
      .def_property_readonly("worlds", [](py::handle self) { return WorldsView(Net(self), self); }, doc::kWorlds)
      .def("degrees", [](py::handle self) { return Degrees(Net(self)); }, doc::kDegrees)
      .def("number_of_nodes", [](py::handle self) { return Net(self).NetSize; }, doc::kNumberOfNodes)
      .def("number_of_edges", [](py::handle self) { return Net(self).Links.size(); }, doc::kNumberOfEdges)
      .def("number_of_worlds", [](py::handle self) { return Net(self).WorldCount; }, doc::kNumberOfWorlds)
      .def("__len__", [](py::handle self) { return Net(self).NetSize; }, doc::kLen)
      .def("__repr__", &NetworkRepr, doc::kNetworkRepr)
      .def(
          "__eq__",
          [](py::handle self, py::handle other) -> py::object {
            const rux::Network& net = Net(self);
            if (!py::isinstance<rux::Network>(other)) return NotImplemented();
            // Whatever SameNetwork calls equal must also get one value from NetworkHash, which
            // __hash__ returns; otherwise dicts and sets would keep equal networks apart.
            return py::bool_(SameNetwork(net, Net(other)));
          },
          doc::kNetworkEq)
      .def("__hash__", [](py::handle self) { return NetworkHash(Net(self)); }, doc::kNetworkHash)
      .def("__reduce__",
           [](py::handle self) {
             const rux::Network& net = Net(self);
             // Unpickling calls the class with these two arrays, so a pickled network goes through
             // NetworkFromArrays again, the same as one built by hand.
             return py::make_tuple(self.attr("__class__"), py::make_tuple(EdgesView(net, self), WorldsView(net, self)));
           },
           doc::kReduce)
      .def("to_scipy", [](py::handle self, py::handle dtype) { return ToScipy(Net(self), dtype); },
           "dtype"_a = "float64", doc::kToScipy)
      .def("to_dense", [](py::handle self, py::handle dtype) { return ToDense(Net(self), self, dtype); },
           "dtype"_a = "float64", doc::kToDense)
      .def("to_networkx", [](py::handle self) { return ToNetworkx(Net(self), self); }, doc::kToNetworkx)
      .def("to_igraph", [](py::handle self) { return ToIgraph(Net(self), self); }, doc::kToIgraph)
      .def(
          "write",
          [](py::handle self, py::handle file, const std::string& format, py::handle nlws, py::handle nplw,
             int64_t index, int64_t count) { WriteNetworkTo(Net(self), file, format, nlws, nplw, index, count); },
          "file"_a, "format"_a = "edges", py::kw_only(), "nlws"_a = py::none(), "nplw"_a = py::none(), "index"_a = 1,
          "count"_a = 1, kWriteDoc);
  network.attr("__setstate__") = py::cpp_function(
      [](py::handle self, py::handle state) {
        Initialise<rux::Network>(
            self, [&] { return std::make_unique<rux::Network>(NetworkFromState(state)); }, kNetworkName);
      },
      py::is_method(network), py::name("set_up_from_state"), doc::kNetworkSetstate);

  m.def("generate", &GenerateFrom, "netsize"_a, "nlws"_a, "nplw"_a, py::kw_only(), "stream"_a = py::none(),
        "seed"_a = py::none(), "threads"_a = 0, "progress"_a = py::none(), doc::kGenerate);
  m.def("get_state", [] {
    PrepareThreadForExceptions();
    // Waits while another thread's call holds the module's stream, so the pair is a state from
    // between two calls, not from the middle of one.
    return StateToPair(ModuleStream().State());
  }, doc::kGetState);
  m.def("set_state", [](py::handle pair) {
    PrepareThreadForExceptions();
    // The pair is converted and then checked by SetState before the stream is taken, so a rejected
    // pair leaves the state as it was.
    ModuleStream().SetState(StateFromPair(pair));
  }, "state"_a, doc::kSetState);
  m.def("ensemble", &Ensemble, "count"_a, "netsize"_a, "nlws"_a, "nplw"_a, py::kw_only(), "first"_a = 0,
        "processes"_a = py::none(), "threads"_a = 1, doc::kEnsemble);
  // Comes after the Network class is bound, because it adds a method to that class through m.
  RegisterNetworkStats(m);
}
