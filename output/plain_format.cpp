// plain: one "i j" line per link, 0-based, i < j, and nothing else: the edge
// list that line-oriented readers (igraph's Read_Edgelist, awk) take as it
// is. Isolated nodes after the last linked one do not show.
#include "formats.h"

namespace rux_output {

void WritePlainEdges(OutputBuffer& out, const LinkSource& links, const NetworkLabel& /*label*/) {
  links.ForEachRow([&out](int32_t low, const int32_t* highs, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      out.Number(low);
      out.Char(' ');
      out.Number(highs[k]);
      out.Char('\n');
    }
  });
}

}  // namespace rux_output
