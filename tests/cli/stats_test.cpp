// The two forms of --stats: the text a person reads and the JSON line a
// program reads, for one small network whose figures are known.
#include <gtest/gtest.h>

#include <string>

#include <rux/rux.h>
#include <rux/statistics.h>

#include "stats_json.h"
#include "stats_report.h"

namespace {

// Path 0-1-2-3 across worlds 0 and 1, node 4 alone in world 2.
rux::Network PathAndIsolatedNode() {
  rux::Network net;
  net.NetSize = 5;
  net.WorldCount = 3;
  net.Links = {{0, 1}, {1, 2}, {2, 3}};
  net.NodeWorld = {0, 0, 1, 1, 2};
  return net;
}

TEST(StatsReport, LayoutOfEveryFigure) {
  EXPECT_EQ(rux_cli::StatsReport(rux::ComputeStatistics(PathAndIsolatedNode()), {2, 3, 3, 1}),
            "# network 2 of 3: statistics\n"
            "nodes:              5\n"
            "links:              3\n"
            "worlds:             3\n"
            "mean degree:        1.200\n"
            "max degree:         2\n"
            "min degree:         0\n"
            "isolated nodes:     1\n"
            "components:         2 (the giant one 4 nodes, 80.0%)\n"
            "inter-world links:  1 (33.3% of links)\n"
            "clustering:         0.000000 (3 x 0 triangles / 2 connected triples)\n"
            "average clustering: 0.000000 (mean of the nodes' local clustering)\n"
            "assortativity:      -0.500000 (degree correlation across links)\n"
            "world modularity:   0.166667 (of the partition into worlds)\n"
            "world sizes:        1 / 2 / 2 (min / median / max)\n"
            "internal links:     0 / 1 / 1 (min / median / max)\n"
            "degree distribution (log-binned; --stats-format json gives every degree):\n"
            "  degree          nodes  fraction\n"
            "  0                   1    0.2000\n"
            "  1                   2    0.4000\n"
            "  2-3                 2    0.4000\n");
}

// Undefined figures read "undefined"; an even number of worlds has its median
// halfway; empty bins between the smallest and the largest degree stay.
TEST(StatsReport, UndefinedFiguresMediansAndEmptyBins) {
  rux::Network star;
  star.NetSize = 10;
  star.WorldCount = 2;
  star.Links = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}};
  star.NodeWorld = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  const std::string report = rux_cli::StatsReport(rux::ComputeStatistics(star), {1, 1, 2, 5});
  EXPECT_NE(report.find("world sizes:        3 / 5 / 7 (min / median / max)\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  1                   9    0.9000\n"
                        "  2-3                 0    0.0000\n"
                        "  4-7                 0    0.0000\n"
                        "  8-15                1    0.1000\n"),
            std::string::npos)
      << report;
  rux::Network triangles;
  triangles.NetSize = 3;
  triangles.WorldCount = 1;
  triangles.Links = {{0, 1}, {0, 2}, {1, 2}};
  triangles.NodeWorld = {0, 0, 0};
  const std::string regular = rux_cli::StatsReport(rux::ComputeStatistics(triangles), {1, 1, 1, 3});
  EXPECT_NE(regular.find("assortativity:      undefined (degree correlation across links)\n"), std::string::npos)
      << regular;
}

TEST(StatsJson, OneLineWithEveryFigure) {
  EXPECT_EQ(rux_cli::StatsJson(rux::ComputeStatistics(PathAndIsolatedNode()), {2, 3, 3, 1}, {2024, 77}),
            "{\"network\": 2, \"count\": 3, \"seed\": 2024, \"rand_state\": 77, \"nodes\": 5, \"links\": 3, "
            "\"worlds\": 3, \"mean_degree\": 1.2, \"min_degree\": 0, \"max_degree\": 2, "
            "\"degree_counts\": [1, 2, 2], \"isolated_nodes\": 1, \"components\": 2, "
            "\"giant_component_nodes\": 4, \"triangles\": 0, \"connected_triples\": 2, "
            "\"global_clustering\": 0, \"average_clustering\": 0, \"degree_assortativity\": -0.5, "
            "\"world_nodes\": [2, 2, 1], \"world_internal_links\": [1, 1, 0], \"inter_world_links\": 1, "
            "\"world_modularity\": 0.16666666666666666}\n");
  rux::Network lonely;
  lonely.NetSize = 2;
  lonely.WorldCount = 2;
  lonely.NodeWorld = {0, 1};
  const std::string json = rux_cli::StatsJson(rux::ComputeStatistics(lonely), {1, 1, 2, 1}, {1, 1});
  EXPECT_NE(json.find("\"degree_assortativity\": null,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"world_modularity\": null}"), std::string::npos) << json;
}

}  // namespace
