// Writers of a generated network in the file formats the tool offers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "buffered_writer.h"
#include <rux/rux.h>

namespace rux_cli {

enum class Format {
  Edges,         // "# ..." header line, then one "i j" line per link, 0-based, i < j
  MatrixMarket,  // coordinate pattern symmetric, 1-based, lower triangle
  GraphML,       // undirected graph, node ids 0..N-1, a "world" attribute per node
};

std::optional<Format> ParseFormat(const std::string& name);
const char* FormatName(Format format);

// Where a network stands in a run: number Index of Count, and the arguments
// that made it (for the headers of the files).
struct NetworkLabel {
  int64_t Index;
  int64_t Count;
  int32_t NLWs;
  int32_t NpLW;
};

void WriteNetwork(BufferedWriter& out, const rux::Network& net, Format format,
                  const NetworkLabel& label);

}  // namespace rux_cli
