// Networks from Python data: arrays of links and worlds, and pickle states.
#pragma once

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// The network of (L, 2) links and (N,) worlds, both arrays of integers (or
// anything numpy.asarray turns into one). Links may come in any order and
// either orientation; they are stored as (low, high) sorted, as the generator
// makes them. ValueError unless every link joins two different nodes of
// 0 .. N-1, no link is given twice, and the worlds are 0 .. K-1 with at
// least one node in each; TypeError for arrays that are not integers.
rux::Network NetworkFromArrays(pybind11::handle edges, pybind11::handle worlds);

// The state that older versions of the module pickled: (netsize,
// world_count, link_count, links as bytes, node worlds as bytes), native
// int32. ValueError or TypeError when it does not describe such a network.
rux::Network NetworkFromState(pybind11::handle state);

bool SameNetwork(const rux::Network& a, const rux::Network& b);
size_t NetworkHash(const rux::Network& net);

}  // namespace ruxpy
