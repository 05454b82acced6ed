/*
 * Derives a network's figures from its link list. ComputeStats first turns the links into one
 * degree vector, which then feeds the extremes, the connected triples, the triangle count and the
 * log bins, so it has to be complete before CountTriangles and LogBins read it. Link ends index
 * that vector and the node worlds directly, without a range check. A stop during the triangle
 * count leaves by exception, and no partial figures are returned.
 */
#include "stats.h"

#include <algorithm>

#include "neighbour_lists.h"

namespace rux_cli {
namespace {

// Triangles by the forward method: each link points from the end with the
// lower (degree, id) rank to the other, so every triangle is found exactly
// once, from its lowest-ranked corner, and hubs keep short out-lists.
uint64_t CountTriangles(const rux::Network& net, const std::vector<int64_t>& degree,
                        const rux::StopQuery& stopRequested) {
  const size_t n = static_cast<size_t>(net.NetSize);
  // The id breaks ties between equal degrees, so two different nodes always have an order and the
  // directed links cannot form a cycle.
  auto ranksBelow = [&](int32_t a, int32_t b) {
    return degree[a] != degree[b] ? degree[a] < degree[b] : a < b;
  };
  std::vector<size_t> start(n + 1);
  std::vector<int32_t> out(net.Links.size());
  rux_output::FillDirectedLists(
      net.Links, n, [&](const rux::Link& link) { return ranksBelow(link.Low, link.High) ? link.Low : link.High; },
      start.data(), out.data());

  // markedBy[w] == u means w is in u's out-list. Storing the node instead of a flag saves clearing
  // the array for each u, and -1 matches no node.
  std::vector<int32_t> markedBy(n, -1);
  uint64_t triangles = 0;
  for (size_t u = 0; u < n; ++u) {
    // Seconds on a million nodes: a stop is asked for now and then.
    if (u % 1024 == 0 && stopRequested && stopRequested()) throw rux::Interrupted();
    for (size_t e = start[u]; e < start[u + 1]; ++e) markedBy[static_cast<size_t>(out[e])] = static_cast<int32_t>(u);
    for (size_t e = start[u]; e < start[u + 1]; ++e) {
      const size_t v = static_cast<size_t>(out[e]);
      // With ranks a < b < c the lists are a: {b, c} and b: {c}, so the triangle counts once, at u
      // = a, v = b, on finding c marked.
      for (size_t f = start[v]; f < start[v + 1]; ++f)
        if (markedBy[static_cast<size_t>(out[f])] == static_cast<int32_t>(u)) ++triangles;
    }
  }
  return triangles;
}

int BinOf(int64_t degree) {  // 1 -> 0, 2..3 -> 1, 4..7 -> 2, ...
  int bin = 0;
  // Degree 5 shifts to 2, then 1: bin 2. Degree 0 would land in bin 0 beside degree 1, so LogBins
  // sets it apart first.
  while (degree > 1) {
    degree >>= 1;
    ++bin;
  }
  return bin;
}

std::vector<DegreeBin> LogBins(const std::vector<int64_t>& degree) {
  std::vector<DegreeBin> bins;
  int64_t isolated = 0;
  std::vector<int64_t> counts;
  int lowest = -1;
  for (int64_t d : degree) {
    if (d == 0) {
      ++isolated;
      continue;
    }
    const int bin = BinOf(d);
    if (static_cast<size_t>(bin) >= counts.size()) counts.resize(static_cast<size_t>(bin) + 1, 0);
    ++counts[static_cast<size_t>(bin)];
    if (lowest < 0 || bin < lowest) lowest = bin;
  }
  if (isolated > 0) bins.push_back({0, 0, isolated});
  if (lowest < 0) return bins;
  // Degrees 0, 3 and 9 give counts {0, 1, 0, 1} and lowest 1, hence [0, 0], [2, 3], an empty [4,
  // 7] and [8, 15].
  for (size_t bin = static_cast<size_t>(lowest); bin < counts.size(); ++bin) {
    const int64_t low = int64_t{1} << bin;
    bins.push_back({low, 2 * low - 1, counts[bin]});
  }
  return bins;
}

}  // namespace

NetworkStats ComputeStats(const rux::Network& net, const rux::StopQuery& stopRequested) {
  NetworkStats stats;
  stats.Nodes = net.NetSize;
  stats.Links = static_cast<int64_t>(net.Links.size());
  stats.Worlds = net.WorldCount;

  std::vector<int64_t> degree(static_cast<size_t>(net.NetSize), 0);
  for (const rux::Link& link : net.Links) {
    ++degree[static_cast<size_t>(link.Low)];
    ++degree[static_cast<size_t>(link.High)];
    if (net.NodeWorld[static_cast<size_t>(link.Low)] != net.NodeWorld[static_cast<size_t>(link.High)])
      ++stats.InterWorldLinks;
  }
  // Without nodes there is no element to dereference and the mean would divide by zero, so the
  // defaults of 0 stay.
  if (!degree.empty()) {
    const auto [least, most] = std::minmax_element(degree.begin(), degree.end());
    stats.MinDegree = *least;
    stats.MaxDegree = *most;
    stats.MeanDegree = 2.0 * static_cast<double>(stats.Links) / static_cast<double>(stats.Nodes);
  }
  for (int64_t d : degree) {
    if (d == 0) ++stats.IsolatedNodes;
    if (d > 1) stats.ConnectedTriples += static_cast<uint64_t>(d) * static_cast<uint64_t>(d - 1) / 2;
  }
  stats.Triangles = CountTriangles(net, degree, stopRequested);
  // A triangle contains three connected triples, one centred on each corner, hence the factor 3.
  if (stats.ConnectedTriples > 0)
    stats.Clustering = 3.0 * static_cast<double>(stats.Triangles) / static_cast<double>(stats.ConnectedTriples);
  stats.DegreeBins = LogBins(degree);
  return stats;
}

}  // namespace rux_cli
