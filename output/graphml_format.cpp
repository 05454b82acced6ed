// graphml: an undirected GraphML graph, node ids 0 .. N-1, each node with its
// world as the int attribute "world".
#include "formats.h"

namespace rux_output {

// GraphML ties data to its declaration by id: the key "world" has to match the data elements
// written for the nodes below.
void WriteGraphML(OutputBuffer& out, const LinkSource& links, const NetworkLabel& label) {
  out.Text(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
      "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
      "  <!-- " + NetworkOrigin(links, label) + " -->\n"
      "  <key id=\"world\" for=\"node\" attr.name=\"world\" attr.type=\"int\"/>\n"
      "  <graph id=\"network" + std::to_string(label.Index) + "\" edgedefault=\"undirected\">\n");
  // Writing every node, linked or not, keeps isolated nodes in the graph, which the edge elements
  // alone would lose.
  for (int32_t node = 0; node < links.NetSize(); ++node) {
    out.Text("    <node id=\"");
    out.Number(node);
    out.Text("\"><data key=\"world\">");
    out.Number(links.NodeWorld(node));
    out.Text("</data></node>\n");
  }
  // Each link comes once, from its lower end: link 0-3 has source 0 and target 3. The graph is
  // declared undirected, so no reverse edge is needed.
  links.ForEachRow([&out](int32_t low, const int32_t* highs, size_t count) {
    for (size_t k = 0; k < count; ++k) {
      out.Text("    <edge source=\"");
      out.Number(low);
      out.Text("\" target=\"");
      out.Number(highs[k]);
      out.Text("\"/>\n");
    }
  });
  out.Text("  </graph>\n</graphml>\n");
}

}  // namespace rux_output
