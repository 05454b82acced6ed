// The --stats summary as text a person reads at a glance, one "name: value"
// line per figure, then the degree distribution as a table.
#pragma once

#include <string>

#include <rux/statistics.h>

#include "formats.h"

namespace rux_cli {

std::string StatsReport(const rux::NetworkStatistics& stats, const rux_output::NetworkLabel& label);

}  // namespace rux_cli
