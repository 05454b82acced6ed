/*
 * Writes one network as text in the chosen format. WriteNetwork hands it to one of three writers,
 * which stream it link by link through the BufferedWriter, so no whole document is built in
 * memory. Each call emits a complete document with its own header. Only GraphML records which
 * world each node belongs to.
 */
#include "formats.h"

namespace rux_cli {
namespace {

// "rux 10 2 3, network 1 of 1"
std::string Origin(const rux::Network& net, const NetworkLabel& label) {
  return "rux " + std::to_string(net.NetSize) + " " + std::to_string(label.NLWs) + " " +
         std::to_string(label.NpLW) + ", network " + std::to_string(label.Index) + " of " +
         std::to_string(label.Count);
}

// Nodes keep their zero-based numbers. A node without links shows up only in the header's node
// total.
void WriteEdges(BufferedWriter& out, const rux::Network& net, const NetworkLabel& label) {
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

// Links come sorted by Low, then High: as lower-triangle entries (High, Low)
// that is column-major order.
void WriteMatrixMarket(BufferedWriter& out, const rux::Network& net, const NetworkLabel& label) {
  out.Text("%%MatrixMarket matrix coordinate pattern symmetric\n");
  out.Text("% " + Origin(net, label) + ": " + std::to_string(net.WorldCount) + " worlds\n");
  out.Number(net.NetSize);
  out.Char(' ');
  out.Number(net.NetSize);
  out.Char(' ');
  // The entry count is the number of links, not twice that: "symmetric" in the banner implies the
  // mirrored entry.
  out.Number(static_cast<int64_t>(net.Links.size()));
  out.Char('\n');
  for (const rux::Link& link : net.Links) {
    // Matrix Market indices start at 1, so link 0-3 becomes "4 1". The sum is made in 64 bits, so
    // the largest 32-bit number cannot overflow.
    out.Number(int64_t{link.High} + 1);
    out.Char(' ');
    out.Number(int64_t{link.Low} + 1);
    out.Char('\n');
  }
}

void WriteGraphML(BufferedWriter& out, const rux::Network& net, const NetworkLabel& label) {
  out.Text(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
      "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
      "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
      "  <!-- " + Origin(net, label) + " -->\n"
      "  <key id=\"world\" for=\"node\" attr.name=\"world\" attr.type=\"int\"/>\n"
      "  <graph id=\"network" + std::to_string(label.Index) + "\" edgedefault=\"undirected\">\n");
  // Every node is listed before the edges, so nodes without links are kept and each edge names a
  // declared id.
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

}  // namespace

// The match is exact and case-sensitive: "MTX" gives nullopt.
std::optional<Format> ParseFormat(const std::string& name) {
  if (name == "edges") return Format::Edges;
  if (name == "mtx") return Format::MatrixMarket;
  if (name == "graphml") return Format::GraphML;
  return std::nullopt;
}

// Returns the spellings ParseFormat accepts; change the two together.
const char* FormatName(Format format) {
  switch (format) {
    case Format::Edges: return "edges";
    case Format::MatrixMarket: return "mtx";
    case Format::GraphML: return "graphml";
  }
  // Reached only by a value outside the enumerators, for which WriteNetwork writes nothing.
  return "?";
}

void WriteNetwork(BufferedWriter& out, const rux::Network& net, Format format,
                  const NetworkLabel& label) {
  switch (format) {
    case Format::Edges: WriteEdges(out, net, label); break;
    case Format::MatrixMarket: WriteMatrixMarket(out, net, label); break;
    case Format::GraphML: WriteGraphML(out, net, label); break;
  }
}

}  // namespace rux_cli
