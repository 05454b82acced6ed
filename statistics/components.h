// Connected components of a network.
#pragma once

#include <cstdint>

#include <rux/rux.h>

namespace rux_statistics {

struct ComponentCounts {
  int64_t Components = 0;  // an isolated node is a component of its own
  int64_t LargestNodes = 0;
};

ComponentCounts CountComponents(const rux::Network& net);

}  // namespace rux_statistics
