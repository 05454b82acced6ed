#include "stats_report.h"

#include <cstdio>

namespace rux_cli {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Line(const char* name, const std::string& value) {
  char text[32];
  std::snprintf(text, sizeof text, "%-20s", (std::string(name) + ":").c_str());
  return text + value + "\n";
}

std::string BinLabel(const DegreeBin& bin) {
  if (bin.Low == bin.High) return std::to_string(bin.Low);
  return std::to_string(bin.Low) + "-" + std::to_string(bin.High);
}

}  // namespace

std::string StatsReport(const NetworkStats& s, const NetworkLabel& label) {
  std::string text = "# network " + std::to_string(label.Index) + " of " +
                     std::to_string(label.Count) + ": statistics\n";
  text += Line("nodes", std::to_string(s.Nodes));
  text += Line("links", std::to_string(s.Links));
  text += Line("worlds", std::to_string(s.Worlds));
  text += Line("mean degree", Fixed(s.MeanDegree, 3));
  text += Line("max degree", std::to_string(s.MaxDegree));
  text += Line("min degree", std::to_string(s.MinDegree));
  text += Line("isolated nodes", std::to_string(s.IsolatedNodes));
  const double interShare = s.Links > 0 ? 100.0 * static_cast<double>(s.InterWorldLinks) / static_cast<double>(s.Links) : 0.0;
  text += Line("inter-world links", std::to_string(s.InterWorldLinks) + " (" + Fixed(interShare, 1) + "% of links)");
  text += Line("clustering", Fixed(s.Clustering, 6) + " (3 x " + std::to_string(s.Triangles) +
                                 " triangles / " + std::to_string(s.ConnectedTriples) + " connected triples)");
  text += "degree distribution (log-binned):\n";
  text += "  degree          nodes  fraction\n";
  for (const DegreeBin& bin : s.DegreeBins) {
    char row[96];
    const double fraction = s.Nodes > 0 ? static_cast<double>(bin.Nodes) / static_cast<double>(s.Nodes) : 0.0;
    std::snprintf(row, sizeof row, "  %-12s %8lld  %8.4f\n", BinLabel(bin).c_str(),
                  static_cast<long long>(bin.Nodes), fraction);
    text += row;
  }
  return text;
}

}  // namespace rux_cli
