// edges: a "# network k of c: N nodes, M links" line, then one "i j" line per
// link, 0-based, i < j, in the links' order.
#include "formats.h"

namespace rux_output {

void WriteEdges(OutputBuffer& out, const rux::Network& net, const NetworkLabel& label) {
  out.Text("# network " + std::to_string(label.Index) + " of " + std::to_string(label.Count) +
           ": " + std::to_string(net.NetSize) + " nodes, " + std::to_string(net.Links.size()) +
           " links\n");
  for (const rux::Link& link : net.Links) {
    out.Number(link.Low);
    out.Char(' ');
    out.Number(link.High);
    out.Char('\n');
  }
}

}  // namespace rux_output
