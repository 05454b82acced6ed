// mtx: Matrix Market coordinate pattern symmetric, 1-based, the lower
// triangle, with the call and the world count in a comment line.
#include "formats.h"

namespace rux_output {

// Links come sorted by Low, then High: as lower-triangle entries (High, Low)
// that is column-major order.
void WriteMatrixMarket(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label) {
  out.Text("%%MatrixMarket matrix coordinate pattern symmetric\n");
  out.Text("% " + NetworkOrigin(links, label) + ": " + std::to_string(links.WorldCount()) + " worlds\n");
  out.Number(links.NetSize());
  out.Char(' ');
  out.Number(links.NetSize());
  out.Char(' ');
  out.Number(links.LinkCount());
  out.Char('\n');
  links.ForEachRow([&out](int32_t low, const int32_t* highs, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      out.Number(int64_t{highs[k]} + 1);
      out.Char(' ');
      out.Number(int64_t{low} + 1);
      out.Char('\n');
    }
  });
}

}  // namespace rux_output
