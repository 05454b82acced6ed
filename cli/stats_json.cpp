/*
 * Writes the label and stream state by hand, then lets rux::StatisticsFigures drive the rest: each
 * figure brings its name and a kind that selects how its value is printed. Names go out unescaped,
 * so they must not contain quotes or backslashes.
 */
#include "stats_json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rux_cli {
namespace {

// The shortest form that reads back as the same double.
std::string Real(double value) {
  // JSON has no notation for NaN or infinity.
  if (!std::isfinite(value)) return "null";
  char text[32];
  // 0.1 already reads back at 15 digits; 17 are enough for every finite IEEE double, so the last
  // try needs no fallback.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

std::string StatsJson(const rux::NetworkStatistics& stats, const rux_output::NetworkLabel& label, rux::StreamState from) {
  std::string text = "{\"network\": " + std::to_string(label.Index) + ", \"count\": " + std::to_string(label.Count) +
                     ", \"seed\": " + std::to_string(from.Seed) + ", \"rand_state\": " + std::to_string(from.RandState);
  for (const rux::StatisticsFigure& figure : rux::StatisticsFigures(stats)) {
    text += ", \"";
    text += figure.Name;
    text += "\": ";
    switch (figure.Type) {
      case rux::StatisticsFigure::Kind::Count: text += std::to_string(figure.Count); break;
      case rux::StatisticsFigure::Kind::Real: text += Real(figure.Real); break;
      case rux::StatisticsFigure::Kind::Counts: {
        text += "[";
        for (size_t i = 0; i < figure.Counts->size(); ++i) text += (i ? ", " : "") + std::to_string((*figure.Counts)[i]);
        text += "]";
        break;
      }
    }
  }
  return text + "}\n";
}

}  // namespace rux_cli
