/*
 * Turns a finished network into NumPy, SciPy, NetworkX and igraph objects. EdgesView and
 * WorldsView expose the network's own vectors without copying, so those must not be resized while
 * a view lives; the dense, NetworkX and igraph forms read the links through EdgesView and
 * therefore need the owner too. Degrees and the CSR form read the link vector directly, and the
 * CSR form relies on its sorted order.
 */
#include "conversions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "gil.h"
#include "neighbour_lists.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

static_assert(sizeof(rux::Link) == 2 * sizeof(int32_t) && offsetof(rux::Link, High) == sizeof(int32_t),
              "the edges view reads Link as two adjacent int32 values");

// Clears NumPy's write flag on the array, so that Python code cannot assign through a view into
// the network.
py::array ReadOnly(py::array array) {
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

// Row pointers and column indices of the symmetric matrix, sorted within each
// row.
template <typename Index>
py::tuple CsrStructure(const rux::Network& net) {
  const size_t n = static_cast<size_t>(net.NetSize);
  py::array_t<Index> indptr(n + 1);
  py::array_t<Index> indices(2 * net.Links.size());
  Index* rows = indptr.mutable_data();
  Index* cols = indices.mutable_data();
  {
    // The fill works on raw pointers fetched beforehand and makes no Python call, which is what
    // allows other Python threads to run meanwhile.
    GilReleased release;
    rux_output::FillNeighbourLists(net.Links, n, rows, cols);
  }
  return py::make_tuple(indices, indptr);
}

}  // namespace

py::array EdgesView(const rux::Network& net, py::handle owner) {
  const auto count = static_cast<py::ssize_t>(net.Links.size());
  // NumPy sets the base of a view only when it has a data pointer; an
  // empty network's view points at a stand-in, never read.
  static const rux::Link kNoLink{0, 0};
  const rux::Link* first = count == 0 ? &kNoLink : net.Links.data();
  // A row step is one Link, a column step one int32: with 8-byte links, the High of row 3 lies at
  // byte 3 * 8 + 4 = 28.
  const py::ssize_t strides[] = {static_cast<py::ssize_t>(sizeof(rux::Link)), sizeof(int32_t)};
  return ReadOnly(py::array_t<int32_t>({count, py::ssize_t{2}}, strides, &first->Low, owner));
}

py::array WorldsView(const rux::Network& net, py::handle owner) {
  const auto count = static_cast<py::ssize_t>(net.NodeWorld.size());
  if (count == 0) return ReadOnly(py::array_t<int32_t>(0));
  return ReadOnly(py::array_t<int32_t>(count, net.NodeWorld.data(), owner));
}

py::array Degrees(const rux::Network& net) {
  py::array_t<int32_t> degrees(net.NetSize);
  int32_t* d = degrees.mutable_data();
  std::fill(d, d + net.NetSize, 0);
  for (const rux::Link& link : net.Links) {
    ++d[link.Low];
    ++d[link.High];
  }
  return std::move(degrees);
}

py::object ToScipy(const rux::Network& net, py::handle dtype) {
  py::module_ sparse = py::module_::import("scipy.sparse");
  py::module_ numpy = py::module_::import("numpy");
  const size_t ends = 2 * net.Links.size();
  // The last row pointer equals ends, so it decides the index type: 1073741823 links give
  // 2147483646, which fits int32; one more link gives 2147483648 and needs int64.
  const py::tuple structure = ends <= static_cast<size_t>(std::numeric_limits<int32_t>::max())
                                  ? CsrStructure<int32_t>(net)
                                  : CsrStructure<int64_t>(net);
  py::object data = numpy.attr("ones")(ends, py::arg("dtype") = dtype);
  return sparse.attr("csr_matrix")(py::make_tuple(data, structure[0], structure[1]),
                                   py::arg("shape") = py::make_tuple(net.NetSize, net.NetSize));
}

py::object ToDense(const rux::Network& net, py::handle owner, py::handle dtype) {
  py::module_ numpy = py::module_::import("numpy");
  py::object dense = numpy.attr("zeros")(py::make_tuple(net.NetSize, net.NetSize), py::arg("dtype") = dtype);
  // The transposed view has two rows, so the tuple holds all Low ends, then all High ends.
  const py::tuple ends(EdgesView(net, owner).attr("T"));
  // Paired index arrays set one cell per link: link (1, 3) sets [1, 3] here and [3, 1] on the next
  // line.
  dense[py::make_tuple(ends[0], ends[1])] = 1;
  dense[py::make_tuple(ends[1], ends[0])] = 1;
  return dense;
}

py::object ToNetworkx(const rux::Network& net, py::handle owner) {
  py::module_ networkx = py::module_::import("networkx");
  py::object graph = networkx.attr("Graph")();
  py::list nodes(net.NetSize);
  for (int32_t i = 0; i < net.NetSize; ++i) {
    py::dict attributes;
    attributes["world"] = net.NodeWorld[static_cast<size_t>(i)];
    nodes[static_cast<size_t>(i)] = py::make_tuple(i, attributes);
  }
  // Nodes go in before the links, since add_edges_from creates only the nodes that links mention
  // and gives them no world.
  graph.attr("add_nodes_from")(nodes);
  graph.attr("add_edges_from")(EdgesView(net, owner).attr("tolist")());
  return graph;
}

py::object ToIgraph(const rux::Network& net, py::handle owner) {
  py::module_ igraph = py::module_::import("igraph");
  py::dict attributes;
  attributes["world"] = WorldsView(net, owner).attr("tolist")();
  return igraph.attr("Graph")(py::arg("n") = net.NetSize, py::arg("edges") = EdgesView(net, owner),
                              py::arg("vertex_attrs") = attributes);
}

}  // namespace ruxpy
