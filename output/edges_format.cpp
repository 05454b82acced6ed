// edges: a "# network k of c: N nodes, M links" line, then one "i j" line per
// link, 0-based, i < j, in the links' order: the plain edge list under a
// header line.
#include "formats.h"

namespace rux_output {

void WritePlainEdges(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label);

void WriteEdges(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label) {
  out.Text("# network " + std::to_string(label.Index) + " of " + std::to_string(label.Count) +
           ": " + std::to_string(links.NetSize()) + " nodes, " + std::to_string(links.LinkCount()) +
           " links\n");
  WritePlainEdges(out, links, label);
}

}  // namespace rux_output
