// Network.stats(): the statistics library's figures as a Python dict.
#pragma once

#include <pybind11/pybind11.h>

namespace ruxpy {

// Adds the method stats() to the class rux.Network of module m.
void RegisterNetworkStats(pybind11::module_& m);

}  // namespace ruxpy
