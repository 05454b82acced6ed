#include <rux/statistics.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "components.h"
#include "triangles.h"

namespace rux {
namespace {

using rux_statistics::ComponentCounts;
using rux_statistics::CountComponents;
using rux_statistics::CountTriangles;
using rux_statistics::TriangleCounts;

// The sums behind assortativity and modularity are kept exact, so that the
// figures lose nothing to cancellation on large networks: d^3 summed over
// millions of links and multiplied by their count exceeds 64 bits.
#ifdef __SIZEOF_INT128__
using ExactSum = __int128;
#else
using ExactSum = long double;
#endif

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

// Over the links taken in both directions (x: degree at the start, y: at the
// end; n = 2 * links), r = (n Σxy - (Σx)^2) / (n Σx^2 - (Σx)^2), since Σx = Σy
// and Σx^2 = Σy^2.
double DegreeAssortativity(const Network& net, const std::vector<int64_t>& degree) {
  if (net.Links.empty()) return kUndefined;
  ExactSum productSum = 0, degreeSquares = 0, degreeCubes = 0;
  for (const Link& link : net.Links)
    productSum += 2 * static_cast<ExactSum>(degree[link.Low]) * degree[link.High];
  for (const int64_t d : degree) {
    degreeSquares += static_cast<ExactSum>(d) * d;
    degreeCubes += static_cast<ExactSum>(d) * d * d;
  }
  const ExactSum n = 2 * static_cast<ExactSum>(net.Links.size());
  const ExactSum numerator = n * productSum - degreeSquares * degreeSquares;
  const ExactSum denominator = n * degreeCubes - degreeSquares * degreeSquares;
  if (denominator == 0) return kUndefined;
  return static_cast<double>(numerator) / static_cast<double>(denominator);
}

// Q = Σ_w (internal_w / m - (D_w / 2m)^2) = (4m Σ internal_w - Σ D_w^2) / (4 m^2),
// D_w the degree total of world w.
double WorldModularity(const NetworkStatistics& s, const std::vector<int64_t>& worldDegree) {
  if (s.Links == 0) return kUndefined;
  ExactSum internal = 0, degreeSquares = 0;
  for (const int64_t links : s.WorldInternalLinks) internal += links;
  for (const int64_t total : worldDegree) degreeSquares += static_cast<ExactSum>(total) * total;
  const ExactSum m = s.Links;
  return static_cast<double>(4 * m * internal - degreeSquares) / static_cast<double>(4 * m * m);
}

}  // namespace

NetworkStatistics ComputeStatistics(const Network& net, const StopQuery& stopRequested) {
  NetworkStatistics s;
  const size_t n = static_cast<size_t>(net.NetSize), worlds = static_cast<size_t>(net.WorldCount);
  s.Nodes = net.NetSize;
  s.Links = static_cast<int64_t>(net.Links.size());
  s.Worlds = net.WorldCount;

  std::vector<int64_t> degree(n, 0);
  s.WorldNodes.assign(worlds, 0);
  s.WorldInternalLinks.assign(worlds, 0);
  for (const Link& link : net.Links) {
    ++degree[static_cast<size_t>(link.Low)];
    ++degree[static_cast<size_t>(link.High)];
    const int32_t world = net.NodeWorld[static_cast<size_t>(link.Low)];
    if (world == net.NodeWorld[static_cast<size_t>(link.High)])
      ++s.WorldInternalLinks[static_cast<size_t>(world)];
    else
      ++s.InterWorldLinks;
  }
  std::vector<int64_t> worldDegree(worlds, 0);
  for (size_t v = 0; v < n; ++v) {
    const size_t world = static_cast<size_t>(net.NodeWorld[v]);
    ++s.WorldNodes[world];
    worldDegree[world] += degree[v];
  }

  if (n > 0) {
    const auto [least, most] = std::minmax_element(degree.begin(), degree.end());
    s.MinDegree = *least;
    s.MaxDegree = *most;
    s.MeanDegree = 2.0 * static_cast<double>(s.Links) / static_cast<double>(s.Nodes);
  }
  s.DegreeCounts.assign(static_cast<size_t>(s.MaxDegree) + 1, 0);
  for (const int64_t d : degree) {
    ++s.DegreeCounts[static_cast<size_t>(d)];
    if (d > 1) s.ConnectedTriples += static_cast<uint64_t>(d) * static_cast<uint64_t>(d - 1) / 2;
  }
  if (n == 0) s.DegreeCounts.clear();
  s.IsolatedNodes = s.DegreeCounts.empty() ? 0 : s.DegreeCounts[0];

  const ComponentCounts components = CountComponents(net);
  s.Components = components.Components;
  s.GiantComponentNodes = components.LargestNodes;

  const TriangleCounts triangles = CountTriangles(net, degree, stopRequested);
  s.Triangles = triangles.Total;
  if (s.ConnectedTriples > 0)
    s.GlobalClustering = 3.0 * static_cast<double>(s.Triangles) / static_cast<double>(s.ConnectedTriples);
  if (n > 0) {
    double localSum = 0.0;
    for (size_t v = 0; v < n; ++v) {
      const int64_t d = degree[v];
      if (d > 1) localSum += 2.0 * static_cast<double>(triangles.AtNode[v]) / (static_cast<double>(d) * static_cast<double>(d - 1));
    }
    s.AverageClustering = localSum / static_cast<double>(n);
  }
  s.DegreeAssortativity = DegreeAssortativity(net, degree);
  s.WorldModularity = WorldModularity(s, worldDegree);
  return s;
}

}  // namespace rux
