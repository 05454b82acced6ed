// graphml: an undirected GraphML graph, node ids 0 .. N-1, each node with its
// world as the int attribute "world".
#include "formats.h"

namespace rux_output {

void WriteGraphML(OutputBuffer& out, const rux::Network& net, const NetworkLabel& label) {
  out.Text(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
      "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
      "  <!-- " + NetworkOrigin(net, label) + " -->\n"
      "  <key id=\"world\" for=\"node\" attr.name=\"world\" attr.type=\"int\"/>\n"
      "  <graph id=\"network" + std::to_string(label.Index) + "\" edgedefault=\"undirected\">\n");
  for (int32_t node = 0; node < net.NetSize; ++node) {
    out.Text("    <node id=\"");
    out.Number(node);
    out.Text("\"><data key=\"world\">");
    out.Number(net.NodeWorld[static_cast<size_t>(node)]);
    out.Text("</data></node>\n");
  }
  for (const rux::Link& link : net.Links) {
    out.Text("    <edge source=\"");
    out.Number(link.Low);
    out.Text("\" target=\"");
    out.Number(link.High);
    out.Text("\"/>\n");
  }
  out.Text("  </graph>\n</graphml>\n");
}

}  // namespace rux_output
