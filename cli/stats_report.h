// The --stats summary as text a person reads at a glance, one "name: value"
// line per figure, then the degree distribution as a table.
#pragma once

#include <string>

#include "formats.h"
#include "stats.h"

namespace rux_cli {

std::string StatsReport(const NetworkStats& stats, const NetworkLabel& label);

}  // namespace rux_cli
