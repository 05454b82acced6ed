// mtx: Matrix Market coordinate pattern symmetric, 1-based, the lower
// triangle, with the call and the world count in a comment line.
#include "formats.h"

namespace rux_output {

// Links come sorted by Low, then High: as lower-triangle entries (High, Low)
// that is column-major order.
void WriteMatrixMarket(OutputBuffer& out, const rux::Network& net, const NetworkLabel& label) {
  out.Text("%%MatrixMarket matrix coordinate pattern symmetric\n");
  out.Text("% " + NetworkOrigin(net, label) + ": " + std::to_string(net.WorldCount) + " worlds\n");
  out.Number(net.NetSize);
  out.Char(' ');
  out.Number(net.NetSize);
  out.Char(' ');
  out.Number(static_cast<int64_t>(net.Links.size()));
  out.Char('\n');
  for (const rux::Link& link : net.Links) {
    out.Number(int64_t{link.High} + 1);
    out.Char(' ');
    out.Number(int64_t{link.Low} + 1);
    out.Char('\n');
  }
}

}  // namespace rux_output
