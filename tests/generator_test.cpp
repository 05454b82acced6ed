// The whole generator: golden networks, the row-table form, argument rules,
// the continuing stream, termination on every path, and running out of memory.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "allocation_failure.h"
#include "golden.h"
#include <rux/rux.h>

namespace {

// Each case makes its networks one after another from a single start state, so a draw too many or
// too few in one network also shifts those after it. The end state covers draws that the last
// network's links would not reveal.
TEST(Generator, ReproducesTheGoldenNetworks) {
  for (const GoldenCase& c : LoadGoldenCases()) {
    SCOPED_TRACE(c.name);
    rux::SetStreamState(c.start);
    // Stops the test before the loop could index past the stored networks.
    ASSERT_EQ(static_cast<int>(c.networks.size()), c.count);
    for (int k = 0; k < c.count; ++k) {
      const rux::Network net = rux::MakeNetwork(c.NetSize, c.NLWs, c.NpLW);
      EXPECT_EQ(net.Links, c.networks[k]) << "network " << k + 1;
    }
    EXPECT_EQ(rux::GetStreamState(), c.end);
  }
}

// Structural properties of any generated network.
void ExpectWellFormed(const rux::Network& net, int32_t NLWs, int32_t NpLW) {
  std::vector<int32_t> degree(net.NetSize, 0), worldSize(net.WorldCount, 0);
  for (size_t k = 0; k < net.Links.size(); ++k) {
    const rux::Link& l = net.Links[k];
    // Asserted rather than expected, because Low and High index degree below. A failed assertion
    // leaves only this helper, so the caller goes on with its next combination.
    ASSERT_TRUE(0 <= l.Low && l.Low < l.High && l.High < net.NetSize);
    if (k > 0) {
      const rux::Link& p = net.Links[k - 1];
      // The order is strict, by Low and then High: {0, 2} after {0, 2} fails just as {0, 1} after
      // {0, 2} does.
      ASSERT_TRUE(p.Low < l.Low || (p.Low == l.Low && p.High < l.High)) << "unsorted or repeated";
    }
    ++degree[l.Low];
    ++degree[l.High];
  }
  ASSERT_EQ(static_cast<int32_t>(net.NodeWorld.size()), net.NetSize);
  for (int32_t v = 0; v < net.NetSize; ++v) {
    ASSERT_TRUE(0 <= net.NodeWorld[v] && net.NodeWorld[v] < net.WorldCount);
    ++worldSize[net.NodeWorld[v]];
    // The first NLWs * NpLW nodes fill the seeded worlds in blocks. With NLWs 2 and NpLW 3, nodes
    // 0 to 2 are in world 0 and nodes 3 to 5 in world 1.
    if (v < NLWs * NpLW) {
      EXPECT_EQ(net.NodeWorld[v], v / NpLW);
    }
  }
  // A second pass, since world sizes are known only after the first. A node alone in its world may
  // have no link, as in the shape {3, 3, 1}.
  for (int32_t v = 0; v < net.NetSize; ++v)
    if (worldSize[net.NodeWorld[v]] > 1) {
      EXPECT_GT(degree[v], 0) << "isolated node " << v;
    }
}

// Runs 12 shapes from 6 states, 72 networks in all. In {6, 2, 3}, {30, 1, 30} and {3, 3, 1} the
// seeded worlds already use up NetSize; the other shapes have to grow.
TEST(Generator, EveryShapeAndStreamStateEndsWellFormed) {
  const struct {
    int32_t NetSize, NLWs, NpLW;
  } shapes[] = {{6, 2, 3},   {10, 2, 3},   {20, 2, 2},  {40, 1, 2},  {60, 5, 2},  {80, 3, 4},
                {200, 1, 5}, {300, 10, 3}, {400, 2, 8}, {500, 40, 2}, {30, 1, 30}, {3, 3, 1}};
  // Includes both ends of the Seed range, 0 and 2147483646, and the state whose first draw is
  // exactly 0.0.
  const rux::StreamState states[] = {{10000000u, 1u}, {1u, 1u}, {0u, 20057u}, {694807306u, 3293625755u},
                                     {137283292u, 1079889523u}, {2147483646u, 99u}};
  for (const auto& shape : shapes)
    for (const auto& state : states) {
      SCOPED_TRACE(testing::Message() << shape.NetSize << " " << shape.NLWs << " " << shape.NpLW
                                      << " seed " << state.Seed);
      // Set anew for each shape, so that a failing combination can be repeated without running
      // those before it.
      rux::SetStreamState(state);
      ExpectWellFormed(rux::MakeNetwork(shape.NetSize, shape.NLWs, shape.NpLW), shape.NLWs,
                       shape.NpLW);
    }
}

TEST(Generator, WithoutGrowthReturnsTheSeededWorldsAndMakesNoDraw) {
  rux::SetStreamState({1234u, 5678u});
  const rux::Network net = rux::MakeNetwork(6, 2, 3);
  // NetSize equals 2 * 3, so nothing is added: each world of three nodes is fully linked within
  // itself, and no link joins the two.
  EXPECT_EQ(net.Links, (std::vector<rux::Link>{{0, 1}, {0, 2}, {1, 2}, {3, 4}, {3, 5}, {4, 5}}));
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{1234u, 5678u}));
}

TEST(Generator, FirstDrawOfZeroAddsAWorld) {
  rux::SetStreamState({0u, 20057u});  // the first step gives exactly 0.0
  const rux::Network net = rux::MakeNetwork(12, 2, 3);
  // The seeded worlds 0 and 1 hold nodes 0 to 5, so node 6 is the first that growth places and 2
  // is the first new world index.
  EXPECT_EQ(net.WorldCount, 3);
  EXPECT_EQ(net.NodeWorld[6], 2);
  EXPECT_EQ(net.NodeWorld[8], 2);
}

TEST(Generator, RowTableHoldsTheSameLinksAndContinuesTheStream) {
  const int32_t n = 40;
  rux::SetStreamState(rux::LoadStreamState);
  const rux::Network first = rux::MakeNetwork(n, 3, 3);
  const rux::Network second = rux::MakeNetwork(n, 3, 3);
  // If the two networks were equal, the second table could not show that the stream had moved on
  // between the calls.
  EXPECT_NE(first.Links, second.Links);
  const rux::StreamState end = rux::GetStreamState();

  // Holds both networks in one table of 80 rows: the first call fills rows 0 to 39 and the second
  // rows 40 to 79.
  std::vector<std::vector<int32_t>> cells(2 * n, std::vector<int32_t>(n, 0));
  std::vector<int32_t*> rows;
  // The pointers stay valid because cells is not resized after this.
  for (auto& row : cells) rows.push_back(row.data());
  rux::SetStreamState(rux::LoadStreamState);
  rux::FillAdjacencyRows(n, 3, 3, rows.data());
  rux::FillAdjacencyRows(n, 3, 3, rows.data() + n);
  EXPECT_EQ(rux::GetStreamState(), end);
  for (int call = 0; call < 2; ++call) {
    const rux::Network& net = call == 0 ? first : second;
    std::vector<std::vector<int32_t>> expected(n, std::vector<int32_t>(n, 0));
    // The row form marks each link in both directions, so the expected table is symmetric with a
    // zero diagonal.
    for (const rux::Link& l : net.Links) expected[l.Low][l.High] = expected[l.High][l.Low] = 1;
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(cells[call * n + i], expected[i]) << "call " << call << " row " << i;
  }
}

TEST(Arguments, RulesNameTheArgument) {
  const struct {
    // Wider than the generator's 32-bit arguments, so that the last two cases can hold values just
    // outside that range.
    int64_t NetSize, NLWs, NpLW;
    const char* message;
  } cases[] = {
      {10, 2, 3, ""},
      {6, 2, 3, ""},
      {3, 3, 1, ""},  // single-member worlds that need not grow
      {10, 0, 3, "NLWs must be at least 1"},
      {10, -4, 3, "NLWs must be at least 1"},
      {10, 2, 0, "NpLW must be at least 1"},
      {5, 2, 3, "NLWs*NpLW must not exceed NetSize"},
      {-1, 1, 1, "NLWs*NpLW must not exceed NetSize"},
      {2147483647, 65536, 65536, "NLWs*NpLW must not exceed NetSize"},  // overflows 32 bits
      {10, 2, 1, "NpLW must be at least 2 when NetSize exceeds NLWs*NpLW"},
      {2147483648LL, 2, 3, "NetSize must lie in the 32-bit signed range"},
      {10, 2, -2147483649LL, "NpLW must lie in the 32-bit signed range"},
  };
  // An empty message means the arguments are accepted. In the 65536 * 65536 case the product is 2
  // to the power 32, which would wrap to 0 in 32 bits and slip under NetSize.
  for (const auto& c : cases)
    EXPECT_EQ(rux::CheckArguments(c.NetSize, c.NLWs, c.NpLW), c.message)
        << c.NetSize << " " << c.NLWs << " " << c.NpLW;
}

TEST(Arguments, RejectedCallMakesNoDraw) {
  rux::SetStreamState({42u, 43u});
  // The two calls break different rules: here 2 * 1 leaves nodes to add to worlds of one member,
  // and below 2 * 3 exceeds 5.
  EXPECT_THROW(rux::MakeNetwork(10, 2, 1), std::invalid_argument);
  EXPECT_THROW(rux::MakeNetwork(5, 2, 3), std::invalid_argument);
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{42u, 43u}));
}

// A stream held by the caller gives the networks the module-level stream
// gives from the same state, and the two never touch each other.
TEST(Streams, CallerHeldStreamMatchesTheModuleStreamAndLeavesItAlone) {
  // The module state differs from start, so that a draw taken from the wrong stream changes a
  // result or an end state.
  const rux::StreamState start{123456789u, 987u}, moduleState{55u, 66u};
  rux::SetStreamState(start);
  const rux::Network first = rux::MakeNetwork(400, 3, 4);
  const rux::Network second = rux::MakeNetwork(400, 3, 4);
  const rux::StreamState end = rux::GetStreamState();

  rux::SetStreamState(moduleState);
  rux::StreamState stream = start;
  // Copied before any draw. It is used only after stream has moved on by two networks, and must
  // still give the first one.
  rux::StreamState copy = stream;
  EXPECT_EQ(rux::MakeNetwork(400, 3, 4, stream).Links, first.Links);
  EXPECT_EQ(rux::MakeNetwork(400, 3, 4, stream).Links, second.Links);
  EXPECT_EQ(stream, end);
  EXPECT_EQ(rux::MakeNetwork(400, 3, 4, copy).Links, first.Links) << "a copy is a stream of its own";
  EXPECT_EQ(rux::GetStreamState(), moduleState);
}

TEST(Streams, RefusedStreamOrArgumentsLeaveTheCallersStream) {
  EXPECT_EQ(rux::CheckStreamState({2147483646u, 0xFFFFFFFFu}), "");
  EXPECT_EQ(rux::CheckStreamState({2147483647u, 1u}), "Seed must lie in 0 .. 2147483646");
  // One above the largest Seed. The refused state must come back unchanged, not reduced into
  // range.
  rux::StreamState bad{2147483647u, 1u};
  EXPECT_THROW(rux::MakeNetwork(30, 3, 3, bad), std::invalid_argument);
  EXPECT_EQ(bad, (rux::StreamState{2147483647u, 1u}));
  EXPECT_THROW(rux::SetStreamState(bad), std::invalid_argument);
  rux::StreamState good{9u, 10u};
  // The stream is valid this time. The arguments are refused because 3 * 1 is less than 30 while
  // NpLW is 1.
  EXPECT_THROW(rux::MakeNetwork(30, 3, 1, good), std::invalid_argument);
  EXPECT_EQ(good, (rux::StreamState{9u, 10u}));
}

// Tries several allocation limits and accepts either outcome in each round: the complete network
// with the stream moved on, or bad_alloc with the stream still at its start.
TEST(OutOfMemory, FailedCallReleasesEverythingAndKeepsTheStream) {
  rux::SetStreamState({7u, 8u});
  const rux::Network expected = rux::MakeNetwork(300, 4, 3);
  const rux::StreamState after = rux::GetStreamState();
  int failures = 0;
  for (long n : {0L, 1L, 5L, 20L, 100L, 400L, 1000L, 3000L}) {
    // Needed in each round, since a round that succeeds leaves the stream at its end state.
    rux::SetStreamState({7u, 8u});
    FailAllocationAfter(n);
    try {
      const rux::Network net = rux::MakeNetwork(300, 4, 3);
      FailAllocationAfter(-1);
      EXPECT_EQ(net.Links, expected.Links);
      EXPECT_EQ(rux::GetStreamState(), after);
    } catch (const std::bad_alloc&) {
      ++failures;
      EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{7u, 8u})) << "failure at allocation " << n;
    }
  }
  // At least four of the eight rounds have to fail; otherwise the test could pass without reaching
  // the failure path.
  EXPECT_GT(failures, 3);
  // The stream works on after a failure.
  rux::SetStreamState({7u, 8u});
  EXPECT_EQ(rux::MakeNetwork(300, 4, 3).Links, expected.Links);
}

}  // namespace
