// The --stats summary for programs: one JSON object per network on one line
// (JSON Lines), so that the summaries of an ensemble concatenate into one
// stream that every JSON reader takes line by line.
#pragma once

#include <string>

#include <rux/statistics.h>

#include "formats.h"

namespace rux_cli {

// {"network": k, "count": K, "seed": S, "rand_state": R, then every figure
// under its name}; seed and rand_state are the stream state the network was
// generated from. Real figures that are undefined are null.
std::string StatsJson(const rux::NetworkStatistics& stats, const rux_output::NetworkLabel& label, rux::StreamState from);

}  // namespace rux_cli
