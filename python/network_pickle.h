// Networks to and from pickle's state, so that they pass between processes.
#pragma once

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// (netsize, world_count, links as bytes, node worlds as bytes), native int32.
pybind11::tuple NetworkState(const rux::Network& net);

// The network of such a state; ValueError when the state does not describe
// a network the generator could have made (links out of range, unsorted or
// repeated, worlds out of range), since the conversions index by it.
rux::Network NetworkFromState(const pybind11::tuple& state);

}  // namespace ruxpy
