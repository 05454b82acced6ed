// Triangles of a network, counted once each and credited to their corners.
#pragma once

#include <cstdint>
#include <vector>

#include <rux/rux.h>

namespace rux_statistics {

struct TriangleCounts {
  uint64_t Total = 0;
  std::vector<uint64_t> AtNode;  // triangles that node v is a corner of
};

// degree[v] is the degree of node v in net.
TriangleCounts CountTriangles(const rux::Network& net, const std::vector<int64_t>& degree,
                              const rux::StopQuery& stopRequested);

}  // namespace rux_statistics
