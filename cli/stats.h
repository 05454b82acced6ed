// Summary figures of a generated network.
#pragma once

#include <cstdint>
#include <vector>

#include <rux/rux.h>

namespace rux_cli {

// Nodes whose degree lies in [Low, High].
struct DegreeBin {
  int64_t Low;
  int64_t High;
  int64_t Nodes;
};

struct NetworkStats {
  int64_t Nodes = 0;
  int64_t Links = 0;
  int64_t Worlds = 0;
  double MeanDegree = 0.0;
  int64_t MinDegree = 0;
  int64_t MaxDegree = 0;
  int64_t IsolatedNodes = 0;     // degree 0
  int64_t InterWorldLinks = 0;   // links whose ends lie in different worlds
  uint64_t Triangles = 0;
  uint64_t ConnectedTriples = 0; // paths of two links: sum over nodes of d(d-1)/2
  double Clustering = 0.0;       // 3 * Triangles / ConnectedTriples, 0 without triples
  // Log-binned degree distribution: [0, 0] when there are isolated nodes, then
  // [1, 1], [2, 3], [4, 7], ... from the bin of the smallest positive degree to
  // the bin of the largest, empty bins between them included.
  std::vector<DegreeBin> DegreeBins;
};

// Links must be distinct with Low < High < NetSize, as the generator makes them.
// stopRequested, when given, is asked now and then; true ends the count with
// rux::Interrupted.
NetworkStats ComputeStats(const rux::Network& net, const rux::StopQuery& stopRequested = {});

}  // namespace rux_cli
