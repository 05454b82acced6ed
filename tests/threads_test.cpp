// Every thread count gives the same network and the same final stream: the
// team's searches against the sequential run and against the reference model.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "model/build_network.h"
#include "reference/reference.h"
#include <rux/rux.h>

namespace {

struct Shape {
  int32_t NetSize, NLWs, NpLW;
  rux::StreamState start;
};

rux::NetworkState Build(const Shape& c, int threads, const rux::SearchTuning* tuning = nullptr) {
  rux::GenerateOptions options;
  options.Threads = threads;
  return rux::BuildNetwork(c.NetSize, c.NLWs, c.NpLW, c.start, options, tuning);
}

std::vector<rux::Link> SortedLinks(const rux::NetworkState& S) {
  std::vector<rux::Link> links;
  for (int32_t i = 0; i < S.NetSize; ++i)
    for (int32_t j : rux::LinksOf(S, i))
      if (i < j) links.push_back({i, j});
  std::sort(links.begin(), links.end(),
            [](const rux::Link& a, const rux::Link& b) { return a.Low != b.Low ? a.Low < b.Low : a.High < b.High; });
  return links;
}

// Shapes whose worlds grow large enough for the team, one with the
// product's thresholds and one with a lower world size; 32 threads are more
// than this machine has cores. The lists must match entry for entry, in
// order.
TEST(Threads, TeamSearchesGiveTheSequentialNetwork) {
  const rux::SearchTuning smallerWorlds{4096, 512};
  const struct {
    Shape shape;
    const rux::SearchTuning* tuning;
  } cases[] = {{{30000, 1, 5, {123456789u, 987654321u}}, nullptr},
               {{50000, 10, 5, rux::LoadStreamState}, &smallerWorlds}};
  for (const auto& [c, tuning] : cases) {
    SCOPED_TRACE(testing::Message() << "rux " << c.NetSize << " " << c.NLWs << " " << c.NpLW << " --seed "
                                    << c.start.Seed << " --rand-state " << c.start.RandState);
    const rux::NetworkState sequential = Build(c, 1, tuning);
    EXPECT_EQ(sequential.TeamSearches, 0u);
    for (int threads : {2, 3, 32}) {
      const rux::NetworkState S = Build(c, threads, tuning);
      EXPECT_GT(S.TeamSearches, 100u) << threads << " threads: the team never searched";
      EXPECT_GT(S.TeamSearchesAhead, S.TeamSearches / 4) << threads << " threads: few searches on draws made ahead";
      EXPECT_EQ(S.Stream, sequential.Stream) << threads << " threads";
      for (int32_t v = 0; v < c.NetSize; ++v) {
        ASSERT_EQ(S.Nodes[v].World, sequential.Nodes[v].World) << threads << " threads, node " << v;
        ASSERT_EQ(rux::LinksOf(S, v).ToVector(), rux::LinksOf(sequential, v).ToVector())
            << threads << " threads, node " << v;
      }
    }
  }
}

// With every search of more than a few attempts sent to the team, small
// networks run the team's edge cases by the thousand (a candidate first,
// last or at a chunk's edge, searches of one chunk, the fallbacks of the
// misses), checked against the reference model, call after call.
TEST(Threads, EagerTeamMatchesTheReferenceModel) {
  const Shape shapes[] = {{2000, 1, 5, rux::LoadStreamState},   {3000, 2, 3, rux::LoadStreamState},
                          {6000, 10, 5, rux::LoadStreamState},  {6000, 5, 40, rux::LoadStreamState},
                          {1500, 1, 500, rux::LoadStreamState}, {3000, 2, 3, {0u, 20057u}},
                          {40, 1, 3, {2147483646u, 0u}}};
  for (const rux::SearchTuning tuning : {rux::SearchTuning{3, 0}, rux::SearchTuning{3, 2}}) {
    for (const Shape& c : shapes) {
      SCOPED_TRACE(testing::Message() << "rux " << c.NetSize << " " << c.NLWs << " " << c.NpLW << " --seed "
                                      << c.start.Seed << " --rand-state " << c.start.RandState << ", prelude "
                                      << tuning.TeamPrelude);
      rux::SetStreamState(c.start);
      const rux::Network expected = ruxref::GenerateNetworkLinks(c.NetSize, c.NLWs, c.NpLW);
      const rux::StreamState expectedEnd = rux::GetStreamState();
      for (int threads : {2, 5}) {
        const rux::NetworkState S = Build(c, threads, &tuning);
        if (c.NetSize > 1000) {
          EXPECT_GT(S.TeamSearches, 0u) << threads << " threads";
        }
        EXPECT_EQ(S.Stream, expectedEnd) << threads << " threads";
        for (int32_t v = 0; v < c.NetSize; ++v)
          ASSERT_EQ(S.Nodes[v].World, expected.NodeWorld[v]) << threads << " threads, node " << v;
        EXPECT_TRUE(SortedLinks(S) == expected.Links) << threads << " threads";
      }
    }
  }
}

// A stop asked for while the team searches ends the call on the caller's
// thread with Interrupted, the team stopped and joined, the stream kept.
TEST(Threads, StopDuringTeamSearchKeepsTheStream) {
  std::atomic<int> polls{0};
  rux::GenerateOptions options;
  options.Threads = 4;
  options.StopRequested = [&] { return ++polls == 40; };
  rux::StreamState stream = rux::LoadStreamState;
  EXPECT_THROW(rux::MakeNetwork(30000, 1, 5, stream, options), rux::Interrupted);
  EXPECT_EQ(stream, rux::LoadStreamState);
  EXPECT_EQ(polls.load(), 40);
  // The library works on, and the same call without a stop gives the
  // sequential network.
  options.StopRequested = nullptr;
  const rux::Network threaded = rux::MakeNetwork(8000, 1, 5, stream, options);
  rux::StreamState again = rux::LoadStreamState;
  options.Threads = 1;
  EXPECT_TRUE(rux::MakeNetwork(8000, 1, 5, again, options).Links == threaded.Links);
  EXPECT_EQ(again, stream);
}

}  // namespace
