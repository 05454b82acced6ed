/*
 * Maps a format name to its writer. The writers are defined in files of their own and only
 * declared here, so a new format needs a matching declaration and a row in the table, after which
 * FindFormat reaches it.
 */
#include "formats.h"

namespace rux_output {

// The writers, one file each.
void WriteEdges(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);
void WritePlainEdges(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);
void WriteMatrixMarket(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);
void WriteGraphML(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);

const std::vector<Format>& FormatTable() {
  static const std::vector<Format> table = {
      // name     writer             shares a file  names NLWs, NpLW
      {"edges", WriteEdges, true, false, "'#' line, then 'i j' lines"},
      {"mtx", WriteMatrixMarket, false, true, "Matrix Market coordinate pattern symmetric, 1-based, lower triangle"},
      {"graphml", WriteGraphML, false, true, "undirected GraphML with each node's world"},
      {"plain", WritePlainEdges, false, false, "'i j' lines only, no header"},
  };
  return table;
}

// The match is exact and case-sensitive. The pointer stays valid until the program ends, since it
// points into a static table.
const Format* FindFormat(std::string_view name) {
  for (const Format& format : FormatTable())
    if (format.Name == name) return &format;
  return nullptr;
}

}  // namespace rux_output
