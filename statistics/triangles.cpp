#include "triangles.h"

#include <cstddef>

#include "neighbour_lists.h"

namespace rux_statistics {

// The forward method: each link points from the end with the lower (degree,
// id) rank to the other, so every triangle is found exactly once, from its
// lowest-ranked corner, and hubs keep short out-lists.
TriangleCounts CountTriangles(const rux::Network& net, const std::vector<int64_t>& degree,
                              const rux::StopQuery& stopRequested) {
  const size_t n = static_cast<size_t>(net.NetSize);
  auto ranksBelow = [&](int32_t a, int32_t b) { return degree[a] != degree[b] ? degree[a] < degree[b] : a < b; };
  std::vector<size_t> start(n + 1);
  std::vector<int32_t> out(net.Links.size());
  rux_output::FillDirectedLists(
      net.Links, n, [&](const rux::Link& link) { return ranksBelow(link.Low, link.High) ? link.Low : link.High; },
      start.data(), out.data());

  TriangleCounts counts;
  counts.AtNode.assign(n, 0);
  std::vector<int32_t> markedBy(n, -1);
  for (size_t u = 0; u < n; ++u) {
    // Seconds on a million nodes: a stop is asked for now and then.
    if (u % 1024 == 0 && stopRequested && stopRequested()) throw rux::Interrupted();
    const int32_t mark = static_cast<int32_t>(u);
    for (size_t e = start[u]; e < start[u + 1]; ++e) markedBy[static_cast<size_t>(out[e])] = mark;
    for (size_t e = start[u]; e < start[u + 1]; ++e) {
      const size_t v = static_cast<size_t>(out[e]);
      for (size_t f = start[v]; f < start[v + 1]; ++f) {
        const size_t w = static_cast<size_t>(out[f]);
        if (markedBy[w] != mark) continue;
        ++counts.Total;
        ++counts.AtNode[u];
        ++counts.AtNode[v];
        ++counts.AtNode[w];
      }
    }
  }
  return counts;
}

}  // namespace rux_statistics
