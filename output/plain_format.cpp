// plain: one "i j" line per link, 0-based, i < j, and nothing else: the edge
// list that line-oriented readers (igraph's Read_Edgelist, awk) take as it
// is. Isolated nodes after the last linked one do not show.
#include "formats.h"

namespace rux_output {

void WritePlainEdges(OutputBuffer& out, const rux::Network& net, const NetworkLabel& /*label*/) {
  for (const rux::Link& link : net.Links) {
    out.Number(link.Low);
    out.Char(' ');
    out.Number(link.High);
    out.Char('\n');
  }
}

}  // namespace rux_output
