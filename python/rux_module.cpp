// The Python module rux: networks of the generator library as NumPy, SciPy
// and NetworkX objects.
#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include <rux/rux.h>
#include <rux/version.h>

#include "conversions.h"
#include "docstrings.h"
#include "generation.h"
#include "network_pickle.h"
#include "network_stats.h"
#include "network_write.h"
#include "shared_stream.h"
#include "signal_stop.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace ruxpy {
namespace {

SharedStream& StreamArgument(py::handle stream, py::handle seed, std::unique_ptr<SharedStream>& fresh) {
  if (!stream.is_none() && !seed.is_none()) throw py::type_error("give stream= or seed=, not both");
  py::handle chosen = stream.is_none() ? seed : stream;
  if (chosen.is_none()) return ModuleStream();
  if (py::isinstance<SharedStream>(chosen)) return chosen.cast<SharedStream&>();
  if (!stream.is_none()) throw py::type_error("stream= takes a rux.Stream");
  if (!PyIndex_Check(seed.ptr())) throw py::type_error("seed= takes an int or a rux.Stream");
  fresh = std::make_unique<SharedStream>(StateFromArguments(seed, py::int_(rux::LoadStreamState.RandState)));
  return *fresh;
}

rux::Network GenerateFrom(py::handle netsize, py::handle nlws, py::handle nplw, py::handle stream,
                          py::handle seed, int threads) {
  const Shape shape = ShapeFromArguments(netsize, nlws, nplw);
  std::unique_ptr<SharedStream> fresh;
  return Generate(shape, StreamArgument(stream, seed, fresh), threads);
}

std::string StreamRepr(SharedStream& stream) {
  const rux::StreamState state = stream.State();
  return "rux.Stream(seed=" + std::to_string(state.Seed) + ", rand_state=" + std::to_string(state.RandState) + ")";
}

std::string NetworkRepr(const rux::Network& net) {
  return "<rux.Network: " + std::to_string(net.NetSize) + " nodes, " + std::to_string(net.Links.size()) +
         " links, " + std::to_string(net.WorldCount) + " worlds>";
}

const rux::Network& Net(py::handle self) { return self.cast<const rux::Network&>(); }

}  // namespace
}  // namespace ruxpy

PYBIND11_MODULE(rux, m) {
  using namespace ruxpy;
  // Every docstring starts with its own signature, in Python's terms.
  py::options options;
  options.disable_function_signatures();
  m.doc() = doc::kModule;
  m.attr("__version__") = rux::kVersion;
  m.attr("LOAD_STATE") = StateToPair(rux::LoadStreamState);

  py::class_<SharedStream>(m, "Stream", doc::kStream)
      .def(py::init([](py::object seed, py::object rand_state) {
             return std::make_unique<SharedStream>(StateFromArguments(seed, rand_state));
           }),
           "seed"_a = rux::LoadStreamState.Seed, "rand_state"_a = rux::LoadStreamState.RandState,
           doc::kStreamInit)
      .def_property(
          "state", [](SharedStream& s) { return StateToPair(s.State()); },
          [](SharedStream& s, py::object pair) { s.SetState(StateFromPair(pair)); }, doc::kStreamState)
      .def_property_readonly(
          "seed", [](SharedStream& s) { return s.State().Seed; }, "The Seed of the Park-Miller step.")
      .def_property_readonly(
          "rand_state", [](SharedStream& s) { return s.State().RandState; }, "The state of the 15-bit source.")
      .def(
          "generate",
          [](SharedStream& s, py::object netsize, py::object nlws, py::object nplw, int threads) {
            return Generate(ShapeFromArguments(netsize, nlws, nplw), s, threads);
          },
          "netsize"_a, "nlws"_a, "nplw"_a, py::kw_only(), "threads"_a = 0, doc::kStreamGenerate)
      .def("__repr__", &StreamRepr)
      .def(py::pickle([](SharedStream& s) { return StateToPair(s.State()); },
                      [](py::tuple pair) { return std::make_unique<SharedStream>(StateFromPair(pair)); }));

  py::class_<rux::Network>(m, "Network", doc::kNetwork)
      .def_property_readonly("edges", [](py::object self) { return EdgesView(Net(self), self); }, doc::kEdges)
      .def_property_readonly("worlds", [](py::object self) { return WorldsView(Net(self), self); }, doc::kWorlds)
      .def("degrees", [](const rux::Network& net) { return Degrees(net); }, doc::kDegrees)
      .def("number_of_nodes", [](const rux::Network& net) { return net.NetSize; }, doc::kNumberOfNodes)
      .def("number_of_edges", [](const rux::Network& net) { return net.Links.size(); }, doc::kNumberOfEdges)
      .def("number_of_worlds", [](const rux::Network& net) { return net.WorldCount; }, doc::kNumberOfWorlds)
      .def("__len__", [](const rux::Network& net) { return net.NetSize; }, doc::kLen)
      .def("__repr__", &NetworkRepr)
      .def("to_scipy", [](const rux::Network& net, py::object dtype) { return ToScipy(net, dtype); },
           "dtype"_a = "float64", doc::kToScipy)
      .def("to_dense", [](py::object self, py::object dtype) { return ToDense(Net(self), self, dtype); },
           "dtype"_a = "float64", doc::kToDense)
      .def("to_networkx", [](py::object self) { return ToNetworkx(Net(self), self); }, doc::kToNetworkx)
      .def("to_igraph", [](py::object self) { return ToIgraph(Net(self), self); }, doc::kToIgraph)
      .def("write", &WriteNetworkTo, "file"_a, "format"_a = "edges", py::kw_only(), "nlws"_a = py::none(),
           "nplw"_a = py::none(), "index"_a = 1, "count"_a = 1, kWriteDoc)
      .def(py::pickle(&NetworkState, &NetworkFromState));

  m.def("generate", &GenerateFrom, "netsize"_a, "nlws"_a, "nplw"_a, py::kw_only(), "stream"_a = py::none(),
        "seed"_a = py::none(), "threads"_a = 0, doc::kGenerate);
  m.def("get_state", [] { return StateToPair(ModuleStream().State()); }, doc::kGetState);
  m.def("set_state", [](py::object pair) { ModuleStream().SetState(StateFromPair(pair)); }, "state"_a,
        doc::kSetState);
  RegisterNetworkStats(m);
}
