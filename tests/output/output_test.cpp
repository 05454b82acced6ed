// The writers' table, the header-less edge list, the output buffer and the
// neighbour lists, on small fixtures.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats.h"
#include "neighbour_lists.h"
#include "output_buffer.h"
#include <rux/rux.h>

namespace {

// Every chunk the buffer hands on, as it came.
struct RecordingSink : rux_output::OutputSink {
  std::vector<std::string> Chunks;
  void Write(const char* data, size_t size) override { Chunks.emplace_back(data, size); }
  std::string All() const {
    std::string all;
    for (const std::string& c : Chunks) all += c;
    return all;
  }
};

std::string Written(const rux_output::Format& format, const rux::Network& net, rux_output::NetworkLabel label) {
  RecordingSink sink;
  rux_output::OutputBuffer out(sink);
  format.Write(out, net, label);
  out.Flush();
  return sink.All();
}

// 6 nodes in two worlds; node 5 has no link.
rux::Network Fixture() {
  rux::Network net;
  net.NetSize = 6;
  net.WorldCount = 2;
  net.Links = {{0, 1}, {0, 2}, {1, 2}, {1, 4}, {3, 4}};
  net.NodeWorld = {0, 0, 0, 1, 1, 1};
  return net;
}

TEST(FormatTable, NamesAreUniqueAndTheDefaultIsEdges) {
  const auto& table = rux_output::FormatTable();
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front().Name, "edges");
  std::set<std::string_view> names;
  for (const rux_output::Format& f : table) {
    EXPECT_TRUE(names.insert(f.Name).second) << f.Name;
    EXPECT_EQ(rux_output::FindFormat(f.Name), &f);
    EXPECT_FALSE(f.Description.empty()) << f.Name;
  }
  EXPECT_EQ(rux_output::FindFormat("Edges"), nullptr);
  EXPECT_EQ(rux_output::FindFormat(""), nullptr);
}

TEST(FormatTable, OnlyFormatsThatMarkEachNetworkShareAFile) {
  // The edges header opens each network; a header-less list, a matrix and a
  // GraphML document hold one network each.
  const std::pair<const char*, bool> expected[] = {{"edges", true}, {"plain", false}, {"mtx", false}, {"graphml", false}};
  for (const auto& [name, shares] : expected) {
    const rux_output::Format* f = rux_output::FindFormat(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->SharesFile, shares) << name;
  }
}

TEST(PlainFormat, IsTheEdgesOutputWithoutItsHeader) {
  const rux::Network net = Fixture();
  const std::string plain = Written(*rux_output::FindFormat("plain"), net, {2, 3, 2, 3});
  EXPECT_EQ(plain, "0 1\n0 2\n1 2\n1 4\n3 4\n");
  const std::string edges = Written(*rux_output::FindFormat("edges"), net, {2, 3, 2, 3});
  EXPECT_EQ(edges, "# network 2 of 3: 6 nodes, 5 links\n" + plain);
  rux::Network empty;
  empty.NetSize = 3;
  empty.NodeWorld = {0, 0, 0};
  EXPECT_EQ(Written(*rux_output::FindFormat("plain"), empty, {1, 1, 1, 3}), "");
}

TEST(OutputBuffer, HandsOnFullChunksAndTheRestOnFlush) {
  RecordingSink sink;
  rux_output::OutputBuffer out(sink);
  const std::string line = "123456789\n";
  const size_t lines = 2 * rux_output::OutputBuffer::kCapacity / line.size() + 5;  // two chunks and a little
  for (size_t i = 0; i < lines; ++i) out.Text(line);
  for (const std::string& chunk : sink.Chunks) EXPECT_GE(chunk.size(), rux_output::OutputBuffer::kCapacity);
  EXPECT_EQ(sink.Chunks.size(), 2u);
  out.Number(-9007199254740993);
  out.Char('\n');
  out.Flush();
  out.Flush();  // nothing left: no empty chunk
  EXPECT_EQ(sink.Chunks.size(), 3u);
  const std::string all = sink.All();
  EXPECT_EQ(all.size(), lines * line.size() + 18);
  EXPECT_EQ(all.substr(all.size() - 18), "-9007199254740993\n");
}

TEST(NeighbourLists, BothEndsOfEveryLinkInAscendingOrder) {
  const rux::Network net = Fixture();
  std::vector<int64_t> offsets(7);
  std::vector<int32_t> neighbours(10);
  rux_output::FillNeighbourLists(net.Links, 6, offsets.data(), neighbours.data());
  EXPECT_EQ(offsets, (std::vector<int64_t>{0, 2, 5, 7, 8, 10, 10}));
  EXPECT_EQ(neighbours, (std::vector<int32_t>{1, 2, 0, 2, 4, 0, 1, 4, 1, 3}));
}

TEST(NeighbourLists, DirectedListsHoldEachLinkOnceAtTheChosenEnd) {
  const rux::Network net = Fixture();
  std::vector<size_t> offsets(7);
  std::vector<int32_t> out(5);
  // From the higher end: node i lists its lower neighbours.
  rux_output::FillDirectedLists(net.Links, 6, [](const rux::Link& l) { return l.High; }, offsets.data(), out.data());
  EXPECT_EQ(offsets, (std::vector<size_t>{0, 0, 1, 3, 3, 5, 5}));
  EXPECT_EQ(out, (std::vector<int32_t>{0, 0, 1, 1, 3}));
}

}  // namespace
