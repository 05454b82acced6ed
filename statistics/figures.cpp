#include <rux/statistics.h>

namespace rux {

std::vector<StatisticsFigure> StatisticsFigures(const NetworkStatistics& s) {
  using Kind = StatisticsFigure::Kind;
  auto count = [](const char* name, int64_t value) { return StatisticsFigure{name, Kind::Count, value}; };
  auto real = [](const char* name, double value) { return StatisticsFigure{name, Kind::Real, 0, value}; };
  auto counts = [](const char* name, const std::vector<int64_t>& values) {
    return StatisticsFigure{name, Kind::Counts, 0, 0.0, &values};
  };
  return {count("nodes", s.Nodes),
          count("links", s.Links),
          count("worlds", s.Worlds),
          real("mean_degree", s.MeanDegree),
          count("min_degree", s.MinDegree),
          count("max_degree", s.MaxDegree),
          counts("degree_counts", s.DegreeCounts),
          count("isolated_nodes", s.IsolatedNodes),
          count("components", s.Components),
          count("giant_component_nodes", s.GiantComponentNodes),
          count("triangles", static_cast<int64_t>(s.Triangles)),
          count("connected_triples", static_cast<int64_t>(s.ConnectedTriples)),
          real("global_clustering", s.GlobalClustering),
          real("average_clustering", s.AverageClustering),
          real("degree_assortativity", s.DegreeAssortativity),
          counts("world_nodes", s.WorldNodes),
          counts("world_internal_links", s.WorldInternalLinks),
          count("inter_world_links", s.InterWorldLinks),
          real("world_modularity", s.WorldModularity)};
}

}  // namespace rux
