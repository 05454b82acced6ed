// The forms in which Python receives a generated network.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// Read-only views of the network's own buffers; owner keeps them alive.
pybind11::array EdgesView(const rux::Network& net, pybind11::handle owner);
pybind11::array WorldsView(const rux::Network& net, pybind11::handle owner);

// The degree of every node, (NetSize,) int32.
pybind11::array Degrees(const rux::Network& net);

// scipy.sparse.csr_matrix, symmetric, sorted indices, a 1 of dtype per link end.
pybind11::object ToScipy(const rux::Network& net, pybind11::handle dtype);

// The NetSize x NetSize adjacency matrix, 1 for a link and 0 elsewhere.
pybind11::object ToDense(const rux::Network& net, pybind11::handle owner, pybind11::handle dtype);

// networkx.Graph with nodes 0 .. NetSize - 1 (isolated ones too), each with
// its world as the node attribute "world", and every link.
pybind11::object ToNetworkx(const rux::Network& net, pybind11::handle owner);

// igraph.Graph with vertices 0 .. NetSize - 1, the vertex attribute "world"
// and every link as edge i in the order of .edges.
pybind11::object ToIgraph(const rux::Network& net, pybind11::handle owner);

}  // namespace ruxpy
