// The command-line tool writes a network straight from the generator's rows
// (NetworkRows), without the Network copy: every format must come out byte
// for byte as written from MakeNetwork's Network, and the stream must end in
// the same state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats.h"
#include "state_links.h"
#include <rux/rux.h>

namespace {

struct StringSink : rux_output::OutputSink {
  std::string All;
  void Write(const char* data, size_t size) override { All.append(data, size); }
};

std::string Written(const rux_output::Format& format, const rux_output::LinkSource& links,
                    const rux_output::NetworkLabel& label) {
  StringSink sink;
  rux_output::OutputBuffer out(sink);
  format.Write(out, links, label);
  out.Flush();
  return sink.All;
}

struct Shape {
  int32_t NetSize, NLWs, NpLW;
};

// No growth at all; a small run; many small worlds; one large world whose
// removals leave some nodes with few links; worlds of two nodes.
const Shape kShapes[] = {{6, 2, 3}, {10, 2, 3}, {3000, 300, 5}, {2500, 1, 5}, {400, 50, 2}};

TEST(StreamedOutput, EveryFormatEqualsTheNetworksOutput) {
  for (const Shape& s : kShapes) {
    const rux::StreamState start{12345u, 678u};
    rux::StreamState viaNetwork = start, viaRows = start;
    const rux::Network net = rux::MakeNetwork(s.NetSize, s.NLWs, s.NpLW, viaNetwork);
    const rux::NetworkRows rows = rux::MakeNetworkRows(s.NetSize, s.NLWs, s.NpLW, viaRows);
    const std::string shape = std::to_string(s.NetSize) + "; " + std::to_string(s.NLWs) + "," + std::to_string(s.NpLW);
    EXPECT_EQ(viaRows, viaNetwork) << shape;
    if (s.NetSize > s.NLWs * s.NpLW) {  // it grew
      ASSERT_NE(viaRows, start) << shape;
    }
    EXPECT_EQ(rows.LinkCount(), static_cast<int64_t>(net.Links.size())) << shape;
    const rux_output::NetworkLabel label{1, 1, s.NLWs, s.NpLW};
    for (const rux_output::Format& format : rux_output::FormatTable()) {
      const std::string expected = Written(format, rux_output::NetworkLinks(net), label);
      EXPECT_EQ(Written(format, rux_output::StateLinks(rows), label), expected) << shape << " " << format.Name;
    }
  }
}

TEST(StreamedOutput, RowsMayBeReadAgainAndTellEachNodesWorld) {
  rux::StreamState a = rux::LoadStreamState, b = rux::LoadStreamState;
  const rux::Network net = rux::MakeNetwork(2000, 20, 5, a);
  const rux::NetworkRows rows = rux::MakeNetworkRows(2000, 20, 5, b);
  EXPECT_EQ(rows.NetSize(), net.NetSize);
  EXPECT_EQ(rows.WorldCount(), net.WorldCount);
  for (int32_t v = 0; v < net.NetSize; ++v) ASSERT_EQ(rows.NodeWorld(v), net.NodeWorld[static_cast<size_t>(v)]);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<rux::Link> links;
    rows.ForEachRow([&links](int32_t low, const int32_t* highs, size_t count) {
      for (size_t k = 0; k < count; ++k) links.push_back({low, highs[k]});
    });
    EXPECT_EQ(links, net.Links) << "pass " << pass;
  }
}

TEST(StreamedOutput, TheModuleStreamContinuesAsAfterMakeNetwork) {
  rux::SetStreamState(rux::LoadStreamState);
  (void)rux::MakeNetwork(500, 10, 4);
  const rux::StreamState afterNetwork = rux::GetStreamState();
  rux::SetStreamState(rux::LoadStreamState);
  const rux::NetworkRows rows = rux::MakeNetworkRows(500, 10, 4);
  EXPECT_EQ(rux::GetStreamState(), afterNetwork);
  // A refused call draws nothing.
  EXPECT_THROW((void)rux::MakeNetworkRows(5, 2, 3), std::invalid_argument);
  EXPECT_EQ(rux::GetStreamState(), afterNetwork);
  rux::SetStreamState(rux::LoadStreamState);
}

}  // namespace
