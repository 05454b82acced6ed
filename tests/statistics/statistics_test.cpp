// The statistics of a network on small networks worked out by hand, and on
// generated networks against a brute-force recount over the adjacency matrix.
// The real-valued figures of generated networks are checked against NetworkX
// and igraph in networkx_test.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <rux/rux.h>
#include <rux/statistics.h>

namespace {

using rux::ComputeStatistics;
using rux::NetworkStatistics;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

rux::Network MakeNetwork(std::vector<int32_t> nodeWorld, std::vector<rux::Link> links) {
  rux::Network net;
  net.NetSize = static_cast<int32_t>(nodeWorld.size());
  net.WorldCount = nodeWorld.empty() ? 0 : *std::max_element(nodeWorld.begin(), nodeWorld.end()) + 1;
  std::sort(links.begin(), links.end(), [](const rux::Link& a, const rux::Link& b) {
    return a.Low != b.Low ? a.Low < b.Low : a.High < b.High;
  });
  net.Links = std::move(links);
  net.NodeWorld = std::move(nodeWorld);
  return net;
}

// NaN stands for "undefined" and must come out as NaN.
void ExpectReal(double actual, double expected, const char* name) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << name << " is " << actual << ", expected undefined";
  else
    EXPECT_NEAR(actual, expected, 1e-15) << name;
}

struct HandCase {
  const char* name;
  rux::Network net;
  // links, min and max degree, isolated, components, giant, triangles, triples, inter-world
  std::vector<int64_t> counts;
  std::vector<int64_t> degreeCounts, worldNodes, worldInternalLinks;
  double mean, clustering, averageClustering, assortativity, modularity;
};

TEST(Statistics, HandWorkedNetworks) {
  const std::vector<HandCase> cases = {
      // Two seeded triangles, as rux 6 2 3 makes them: every degree 2, so the
      // degree correlation is undefined.
      {"two triangles", MakeNetwork({0, 0, 0, 1, 1, 1}, {{0, 1}, {0, 2}, {1, 2}, {3, 4}, {3, 5}, {4, 5}}),
       {6, 2, 2, 0, 2, 3, 2, 6, 0}, {0, 0, 6}, {3, 3}, {3, 3}, 2.0, 1.0, 1.0, kNaN, 0.5},
      // Path 0-1-2-3 across two worlds and an isolated node 4 in a third.
      {"path and isolated node", MakeNetwork({0, 0, 1, 1, 2}, {{0, 1}, {1, 2}, {2, 3}}),
       {3, 0, 2, 1, 2, 4, 0, 2, 1}, {1, 2, 2}, {2, 2, 1}, {1, 1, 0}, 1.2, 0.0, 0.0, -0.5, 1.0 / 6.0},
      // Star on 0 with a chord 1-2: local clustering 1/6, 1, 1, 0, 0.
      {"star with a chord", MakeNetwork({0, 0, 0, 0, 1}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}}),
       {5, 1, 4, 0, 1, 5, 1, 8, 1}, {0, 2, 2, 0, 1}, {4, 1}, {4, 0}, 2.0, 3.0 / 8.0, 13.0 / 30.0,
       -29.0 / 36.0, 0.8 - 0.82},
      // K4 split over two worlds: 4 of its 6 links cross.
      {"K4 over two worlds", MakeNetwork({0, 0, 1, 1}, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}),
       {6, 3, 3, 0, 1, 4, 4, 12, 4}, {0, 0, 0, 4}, {2, 2}, {1, 1}, 3.0, 1.0, 1.0, kNaN, -1.0 / 6.0},
      // Star of nine leaves in one world: perfectly disassortative.
      {"star of nine", MakeNetwork({0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}),
       {9, 1, 9, 0, 1, 10, 0, 36, 0}, {0, 9, 0, 0, 0, 0, 0, 0, 0, 1}, {10}, {9}, 1.8, 0.0, 0.0, -1.0, 0.0},
      // Only isolated nodes, as rux 3 3 1 makes them: no link, so neither the
      // correlation nor the modularity is defined.
      {"no links", MakeNetwork({0, 1, 2}, {}), {0, 0, 0, 3, 3, 1, 0, 0, 0}, {3}, {1, 1, 1}, {0, 0, 0}, 0.0, 0.0,
       0.0, kNaN, kNaN},
      // No nodes at all.
      {"empty", MakeNetwork({}, {}), {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, {}, {}, 0.0, 0.0, 0.0, kNaN, kNaN},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NetworkStatistics s = ComputeStatistics(c.net);
    EXPECT_EQ(s.Nodes, c.net.NetSize);
    EXPECT_EQ(s.Worlds, c.net.WorldCount);
    const std::vector<int64_t> counts = {s.Links,      s.MinDegree,
                                         s.MaxDegree,  s.IsolatedNodes,
                                         s.Components, s.GiantComponentNodes,
                                         static_cast<int64_t>(s.Triangles), static_cast<int64_t>(s.ConnectedTriples),
                                         s.InterWorldLinks};
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(s.DegreeCounts, c.degreeCounts);
    EXPECT_EQ(s.WorldNodes, c.worldNodes);
    EXPECT_EQ(s.WorldInternalLinks, c.worldInternalLinks);
    ExpectReal(s.MeanDegree, c.mean, "mean degree");
    ExpectReal(s.GlobalClustering, c.clustering, "global clustering");
    ExpectReal(s.AverageClustering, c.averageClustering, "average clustering");
    ExpectReal(s.DegreeAssortativity, c.assortativity, "degree assortativity");
    ExpectReal(s.WorldModularity, c.modularity, "world modularity");
  }
}

// Recounts the integer figures over an adjacency matrix: triangles over all
// triples, components by flooding.
NetworkStatistics BruteForce(const rux::Network& net) {
  const int n = net.NetSize;
  std::vector<std::vector<char>> adjacent(n, std::vector<char>(n, 0));
  for (const rux::Link& l : net.Links) adjacent[l.Low][l.High] = adjacent[l.High][l.Low] = 1;
  NetworkStatistics s;
  s.WorldNodes.assign(net.WorldCount, 0);
  s.WorldInternalLinks.assign(net.WorldCount, 0);
  s.MinDegree = n;
  for (int a = 0; a < n; ++a) {
    ++s.WorldNodes[net.NodeWorld[a]];
    int64_t degree = 0;
    for (int b = 0; b < n; ++b) {
      degree += adjacent[a][b];
      if (b <= a || !adjacent[a][b]) continue;
      if (net.NodeWorld[a] != net.NodeWorld[b])
        ++s.InterWorldLinks;
      else
        ++s.WorldInternalLinks[net.NodeWorld[a]];
      for (int c = b + 1; c < n; ++c) s.Triangles += adjacent[a][c] && adjacent[b][c];
    }
    if (s.DegreeCounts.size() <= static_cast<size_t>(degree)) s.DegreeCounts.resize(degree + 1, 0);
    ++s.DegreeCounts[degree];
    s.MinDegree = std::min(s.MinDegree, degree);
    s.MaxDegree = std::max(s.MaxDegree, degree);
    s.ConnectedTriples += static_cast<uint64_t>(degree * (degree - 1) / 2);
  }
  std::vector<int> component(n, -1);
  for (int start = 0; start < n; ++start) {
    if (component[start] >= 0) continue;
    std::vector<int> queue = {start};
    component[start] = static_cast<int>(s.Components++);
    for (size_t k = 0; k < queue.size(); ++k)
      for (int b = 0; b < n; ++b)
        if (adjacent[queue[k]][b] && component[b] < 0) {
          component[b] = component[start];
          queue.push_back(b);
        }
    s.GiantComponentNodes = std::max<int64_t>(s.GiantComponentNodes, static_cast<int64_t>(queue.size()));
  }
  return s;
}

TEST(Statistics, GeneratedNetworksAgreeWithBruteForce) {
  // Many worlds of three (several components), one world, many small worlds.
  const struct { int32_t NetSize, NLWs, NpLW; } calls[] = {{60, 3, 4}, {150, 5, 3}, {120, 1, 5}, {200, 2, 2}, {300, 90, 3}};
  rux::StreamState stream = rux::LoadStreamState;
  bool severalComponents = false;
  for (const auto& call : calls) {
    SCOPED_TRACE(std::to_string(call.NetSize) + " " + std::to_string(call.NLWs) + " " + std::to_string(call.NpLW));
    const rux::Network net = rux::MakeNetwork(call.NetSize, call.NLWs, call.NpLW, stream);
    const NetworkStatistics s = ComputeStatistics(net);
    const NetworkStatistics expected = BruteForce(net);
    EXPECT_GT(expected.Triangles, 0u);
    EXPECT_EQ(s.Triangles, expected.Triangles);
    EXPECT_EQ(s.ConnectedTriples, expected.ConnectedTriples);
    EXPECT_EQ(s.DegreeCounts, expected.DegreeCounts);
    EXPECT_EQ(s.MinDegree, expected.MinDegree);
    EXPECT_EQ(s.MaxDegree, expected.MaxDegree);
    EXPECT_EQ(s.Components, expected.Components);
    EXPECT_EQ(s.GiantComponentNodes, expected.GiantComponentNodes);
    EXPECT_EQ(s.WorldNodes, expected.WorldNodes);
    EXPECT_EQ(s.WorldInternalLinks, expected.WorldInternalLinks);
    EXPECT_EQ(s.InterWorldLinks, expected.InterWorldLinks);
    severalComponents |= expected.Components > 1;
  }
  EXPECT_TRUE(severalComponents) << "no shape had more than one component";
}

// Every figure appears once under its name, and the list points at the
// statistics' own values.
TEST(Statistics, FiguresByName) {
  const NetworkStatistics s = ComputeStatistics(MakeNetwork({0, 0, 1, 1, 2}, {{0, 1}, {1, 2}, {2, 3}}));
  const std::vector<rux::StatisticsFigure> figures = rux::StatisticsFigures(s);
  std::vector<std::string> names;
  for (const rux::StatisticsFigure& f : figures) names.push_back(f.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"nodes", "links", "worlds", "mean_degree", "min_degree", "max_degree",
                                             "degree_counts", "isolated_nodes", "components",
                                             "giant_component_nodes", "triangles", "connected_triples",
                                             "global_clustering", "average_clustering", "degree_assortativity",
                                             "world_nodes", "world_internal_links", "inter_world_links",
                                             "world_modularity"}));
  EXPECT_EQ(figures[1].Count, 3);
  EXPECT_EQ(figures[6].Counts, &s.DegreeCounts);
  EXPECT_EQ(figures[14].Real, -0.5);
}

// The count asks whether to stop every 1024 nodes: a query that turns true
// ends it with Interrupted, one that stays false changes nothing.
TEST(Statistics, StopQueryEndsTheCount) {
  rux::StreamState stream = rux::LoadStreamState;
  const rux::Network net = rux::MakeNetwork(5000, 10, 4, stream);
  int polls = 0;
  EXPECT_THROW(ComputeStatistics(net, [&] { return ++polls == 3; }), rux::Interrupted);
  EXPECT_EQ(polls, 3);
  int quietPolls = 0;
  const NetworkStatistics s = ComputeStatistics(net, [&] { return ++quietPolls < 0; });
  EXPECT_EQ(quietPolls, 5);
  EXPECT_EQ(s.Triangles, ComputeStatistics(net).Triangles);
}

}  // namespace
