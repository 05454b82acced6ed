/*
 * Lays out already computed statistics as text; the only figures worked out here are percentages,
 * medians and the binned degree table. StatsReport passes each value through Line, which aligns
 * the names, and then prints one row per bin from LogBins. LogBins reads its input as a histogram,
 * where the index is the degree and the element the number of nodes.
 */
#include "stats_report.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace rux_cli {
namespace {

std::string Fixed(double value, int decimals) {
  // Catches NaN before printf, whose spelling of it varies between platforms.
  if (std::isnan(value)) return "undefined";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Percent(int64_t part, int64_t whole) {
  // An empty whole, such as a network without links, prints as 0.0% and not as a division by zero.
  return Fixed(whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0, 1) + "%";
}

std::string Line(const char* name, const std::string& value) {
  char text[32];
  // The padding counts the colon: "average clustering:" takes 19 of the 20 columns, which leaves
  // one space before the value. A name of more than 30 characters would be cut by the buffer.
  std::snprintf(text, sizeof text, "%-20s", (std::string(name) + ":").c_str());
  return text + value + "\n";
}

// "min / median / max" of the values, the median of an even count halfway
// between the two middle ones.
std::string Spread(std::vector<int64_t> values) {
  if (values.empty()) return "none";
  // The vector was taken by value, so sorting leaves the caller's per-world order alone.
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  // Doubling keeps the median in integers: 3 and 4 give 7, printed as 7 / 2 = 3 plus ".5". This
  // relies on the values not being negative.
  const int64_t twiceMedian = values.size() % 2 ? 2 * values[middle] : values[middle - 1] + values[middle];
  const std::string median = std::to_string(twiceMedian / 2) + (twiceMedian % 2 ? ".5" : "");
  return std::to_string(values.front()) + " / " + median + " / " + std::to_string(values.back()) +
         " (min / median / max)";
}

// Nodes whose degree lies in [Low, High].
struct DegreeBin {
  int64_t Low;
  int64_t High;
  int64_t Nodes;
};

// Bin 0 (only when there are isolated nodes), then 1, 2-3, 4-7, ... from the
// bin of the smallest positive degree to that of the largest, empty bins
// between them included.
std::vector<DegreeBin> LogBins(const std::vector<int64_t>& degreeCounts) {
  std::vector<DegreeBin> bins;
  const bool isolated = !degreeCounts.empty() && degreeCounts[0] > 0;
  if (isolated) bins.push_back({0, 0, degreeCounts[0]});
  // An empty histogram gives -1 here, so the loop below does not run and no bins are returned.
  const int64_t maxDegree = static_cast<int64_t>(degreeCounts.size()) - 1;
  for (int64_t low = 1; low <= maxDegree; low *= 2) {
    DegreeBin bin{low, 2 * low - 1, 0};
    // The last bin may reach past the histogram: with a largest degree of 5, bin 4-7 reads only
    // entries 4 and 5.
    for (int64_t d = low; d <= std::min(bin.High, maxDegree); ++d) bin.Nodes += degreeCounts[static_cast<size_t>(d)];
    // Empty bins are skipped until the first one with nodes, then kept. The bin for degree 0 must
    // not count as that first one, hence the comparison with 1 when it is present. Counts {2, 0,
    // 0, 1} give 0 and 2-3, without a row for 1.
    if (bin.Nodes > 0 || bins.size() > (isolated ? 1u : 0u)) bins.push_back(bin);
  }
  return bins;
}

std::string BinLabel(const DegreeBin& bin) {
  // Bins 0 and 1 cover a single degree and show it alone, not as "1-1".
  if (bin.Low == bin.High) return std::to_string(bin.Low);
  return std::to_string(bin.Low) + "-" + std::to_string(bin.High);
}

}  // namespace

std::string StatsReport(const rux::NetworkStatistics& s, const rux_output::NetworkLabel& label) {
  std::string text = "# network " + std::to_string(label.Index) + " of " +
                     std::to_string(label.Count) + ": statistics\n";
  text += Line("nodes", std::to_string(s.Nodes));
  text += Line("links", std::to_string(s.Links));
  text += Line("worlds", std::to_string(s.Worlds));
  text += Line("mean degree", Fixed(s.MeanDegree, 3));
  text += Line("max degree", std::to_string(s.MaxDegree));
  text += Line("min degree", std::to_string(s.MinDegree));
  text += Line("isolated nodes", std::to_string(s.IsolatedNodes));
  text += Line("components", std::to_string(s.Components) + " (the giant one " +
                                 std::to_string(s.GiantComponentNodes) + " nodes, " +
                                 Percent(s.GiantComponentNodes, s.Nodes) + ")");
  text += Line("inter-world links", std::to_string(s.InterWorldLinks) + " (" + Percent(s.InterWorldLinks, s.Links) + " of links)");
  text += Line("clustering", Fixed(s.GlobalClustering, 6) + " (3 x " + std::to_string(s.Triangles) +
                                 " triangles / " + std::to_string(s.ConnectedTriples) + " connected triples)");
  text += Line("average clustering", Fixed(s.AverageClustering, 6) + " (mean of the nodes' local clustering)");
  text += Line("assortativity", Fixed(s.DegreeAssortativity, 6) + " (degree correlation across links)");
  text += Line("world modularity", Fixed(s.WorldModularity, 6) + " (of the partition into worlds)");
  text += Line("world sizes", Spread(s.WorldNodes));
  text += Line("internal links", Spread(s.WorldInternalLinks));
  text += "degree distribution (log-binned; --stats-format json gives every degree):\n";
  text += "  degree          nodes  fraction\n";
  for (const DegreeBin& bin : LogBins(s.DegreeCounts)) {
    char row[96];
    const double fraction = s.Nodes > 0 ? static_cast<double>(bin.Nodes) / static_cast<double>(s.Nodes) : 0.0;
    // The widths match the heading above. They are minimums, so a longer label or count shifts its
    // row instead of being cut. The cast is needed because int64_t is not long long on every
    // platform.
    std::snprintf(row, sizeof row, "  %-12s %8lld  %8.4f\n", BinLabel(bin).c_str(),
                  static_cast<long long>(bin.Nodes), fraction);
    text += row;
  }
  return text;
}

}  // namespace rux_cli
