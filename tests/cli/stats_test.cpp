// Figures of --stats on small networks worked out by hand, and on generated
// networks against a brute-force recount.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <rux/rux.h>
#include "stats.h"
#include "stats_report.h"

namespace rux_cli {
bool operator==(const DegreeBin& a, const DegreeBin& b) {
  return a.Low == b.Low && a.High == b.High && a.Nodes == b.Nodes;
}
}  // namespace rux_cli

namespace {

using rux_cli::ComputeStats;
using rux_cli::DegreeBin;
using rux_cli::NetworkStats;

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


// The figures both tests below check, as a NetworkStats to compare with.
NetworkStats Counts(int64_t links, int64_t minDegree, int64_t maxDegree, int64_t isolated,
                    int64_t interWorld, uint64_t triangles, uint64_t triples) {
  NetworkStats s;
  s.Links = links;
  s.MinDegree = minDegree;
  s.MaxDegree = maxDegree;
  s.IsolatedNodes = isolated;
  s.InterWorldLinks = interWorld;
  s.Triangles = triangles;
  s.ConnectedTriples = triples;
  return s;
}

void ExpectSameCounts(const NetworkStats& s, const NetworkStats& expected) {
  EXPECT_EQ(s.Links, expected.Links);
  EXPECT_EQ(s.MinDegree, expected.MinDegree);
  EXPECT_EQ(s.MaxDegree, expected.MaxDegree);
  EXPECT_EQ(s.IsolatedNodes, expected.IsolatedNodes);
  EXPECT_EQ(s.InterWorldLinks, expected.InterWorldLinks);
  EXPECT_EQ(s.Triangles, expected.Triangles);
  EXPECT_EQ(s.ConnectedTriples, expected.ConnectedTriples);
}

struct HandCase {
  const char* name;
  rux::Network net;
  NetworkStats counts;  // links, min and max degree, isolated, inter-world, triangles, triples
  int64_t worlds;
  double mean, clustering;
  std::vector<DegreeBin> bins;
};

TEST(Stats, HandWorkedNetworks) {
  const std::vector<HandCase> cases = {
      // Two seeded triangles, as rux 6 2 3 makes them.
      {"two triangles", MakeNetwork({0, 0, 0, 1, 1, 1}, {{0, 1}, {0, 2}, {1, 2}, {3, 4}, {3, 5}, {4, 5}}),
       Counts(6, 2, 2, 0, 0, 2, 6), 2, 2.0, 1.0, {{2, 3, 6}}},
      // Path 0-1-2-3 across two worlds and an isolated node 4 in a third.
      {"path and isolated node", MakeNetwork({0, 0, 1, 1, 2}, {{0, 1}, {1, 2}, {2, 3}}),
       Counts(3, 0, 2, 1, 1, 0, 2), 3, 1.2, 0.0, {{0, 0, 1}, {1, 1, 2}, {2, 3, 2}}},
      // Star on 0 with a chord 1-2: one triangle, triples 6 + 1 + 1.
      {"star with a chord", MakeNetwork({0, 0, 0, 0, 1}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}}),
       Counts(5, 1, 4, 0, 1, 1, 8), 2, 2.0, 3.0 / 8.0, {{1, 1, 2}, {2, 3, 2}, {4, 7, 1}}},
      // K4 split over two worlds: 4 of its 6 links cross.
      {"K4 over two worlds", MakeNetwork({0, 0, 1, 1}, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}),
       Counts(6, 3, 3, 0, 4, 4, 12), 2, 3.0, 1.0, {{2, 3, 4}}},
      // Star of nine leaves: bins between the leaves and the hub stay, empty.
      {"star of nine", MakeNetwork({0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}),
       Counts(9, 1, 9, 0, 0, 0, 36), 1, 1.8, 0.0, {{1, 1, 9}, {2, 3, 0}, {4, 7, 0}, {8, 15, 1}}},
      // Only isolated nodes, as rux 3 3 1 makes them.
      {"no links", MakeNetwork({0, 1, 2}, {}), Counts(0, 0, 0, 3, 0, 0, 0), 3, 0.0, 0.0, {{0, 0, 3}}},
  };
  for (const HandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const NetworkStats s = ComputeStats(c.net);
    ExpectSameCounts(s, c.counts);
    EXPECT_EQ(s.Nodes, c.net.NetSize);
    EXPECT_EQ(s.Worlds, c.worlds);
    EXPECT_DOUBLE_EQ(s.MeanDegree, c.mean);
    EXPECT_DOUBLE_EQ(s.Clustering, c.clustering);
    EXPECT_EQ(s.DegreeBins, c.bins);
  }
}

// Recounts everything over an adjacency matrix, triangles over all triples.
NetworkStats BruteForce(const rux::Network& net) {
  const int n = net.NetSize;
  std::vector<std::vector<char>> adjacent(n, std::vector<char>(n, 0));
  for (const rux::Link& l : net.Links) adjacent[l.Low][l.High] = adjacent[l.High][l.Low] = 1;
  NetworkStats s;
  s.Links = static_cast<int64_t>(net.Links.size());
  s.MinDegree = n;
  for (int a = 0; a < n; ++a) {
    int64_t degree = 0;
    for (int b = 0; b < n; ++b) {
      degree += adjacent[a][b];
      if (b <= a || !adjacent[a][b]) continue;
      if (net.NodeWorld[a] != net.NodeWorld[b]) ++s.InterWorldLinks;
      for (int c = b + 1; c < n; ++c) s.Triangles += adjacent[a][c] && adjacent[b][c];
    }
    s.MinDegree = std::min(s.MinDegree, degree);
    s.MaxDegree = std::max(s.MaxDegree, degree);
    s.IsolatedNodes += degree == 0;
    s.ConnectedTriples += static_cast<uint64_t>(degree * (degree - 1) / 2);
  }
  return s;
}

TEST(Stats, GeneratedNetworksAgreeWithBruteForce) {
  const struct { int32_t NetSize, NLWs, NpLW; } calls[] = {{60, 3, 4}, {150, 5, 3}, {120, 1, 5}, {200, 2, 2}};
  rux::SetStreamState(rux::LoadStreamState);
  for (const auto& call : calls) {
    SCOPED_TRACE(std::to_string(call.NetSize) + " " + std::to_string(call.NLWs) + " " + std::to_string(call.NpLW));
    const rux::Network net = rux::GenerateNetworkLinks(call.NetSize, call.NLWs, call.NpLW);
    const NetworkStats s = ComputeStats(net);
    const NetworkStats expected = BruteForce(net);
    EXPECT_GT(expected.Triangles, 0u);
    ExpectSameCounts(s, expected);
    int64_t binned = 0;
    for (const DegreeBin& bin : s.DegreeBins) binned += bin.Nodes;
    EXPECT_EQ(binned, call.NetSize);
  }
}

TEST(StatsReport, LayoutOfEveryFigure) {
  const rux::Network net = MakeNetwork({0, 0, 1, 1, 2}, {{0, 1}, {1, 2}, {2, 3}});
  EXPECT_EQ(rux_cli::StatsReport(ComputeStats(net), {2, 3, 3, 1}),
            "# network 2 of 3: statistics\n"
            "nodes:              5\n"
            "links:              3\n"
            "worlds:             3\n"
            "mean degree:        1.200\n"
            "max degree:         2\n"
            "min degree:         0\n"
            "isolated nodes:     1\n"
            "inter-world links:  1 (33.3% of links)\n"
            "clustering:         0.000000 (3 x 0 triangles / 2 connected triples)\n"
            "degree distribution (log-binned):\n"
            "  degree          nodes  fraction\n"
            "  0                   1    0.2000\n"
            "  1                   2    0.4000\n"
            "  2-3                 2    0.4000\n");
}

}  // namespace

// The count asks whether to stop every 1024 nodes: a query that turns true
// ends it with Interrupted, one that stays false changes nothing.
TEST(Stats, StopQueryEndsTheCount) {
  rux::SetStreamState(rux::LoadStreamState);
  const rux::Network net = rux::GenerateNetworkLinks(5000, 10, 4);
  int polls = 0;
  EXPECT_THROW(ComputeStats(net, [&] { return ++polls == 3; }), rux::Interrupted);
  EXPECT_EQ(polls, 3);
  int quietPolls = 0;
  const NetworkStats s = ComputeStats(net, [&] { return ++quietPolls < 0; });
  EXPECT_EQ(quietPolls, 5);
  ExpectSameCounts(s, ComputeStats(net));
}
