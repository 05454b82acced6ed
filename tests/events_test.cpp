// Each event on a small hand-made network, checked with the consistency check
// after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "reference/events.h"
#include "reference/invariants.h"
#include "reference/network_state.h"
#include "reference/reference.h"

namespace {

using List = std::vector<int32_t>;

// NLWs complete worlds of NpLW nodes, as after seeding, in a network of NetSize.
ruxref::NetworkState Seeded(int32_t NetSize, int32_t NLWs, int32_t NpLW) {
  ruxref::NetworkState S = ruxref::CreateNetworkState(NetSize, NLWs, NpLW);
  for (int32_t w = 0; w < NLWs; ++w) ruxref::BuildCompleteWorld(S, w, w * NpLW);
  S.NodeCount = NLWs * NpLW;
  S.WorldCount = NLWs;
  return S;
}

void DropLink(ruxref::NetworkState& S, int32_t a, int32_t b) {
  ruxref::RemoveLink(S, a, b);
  S.WorldTable[S.NodeWorld[a]].TotalDegree -= 2;
}

void AddCrossLink(ruxref::NetworkState& S, int32_t a, int32_t b) {
  const int32_t wa = S.NodeWorld[a], wb = S.NodeWorld[b];
  ruxref::AddLink(S, a, b);
  ++S.WorldTable[wa].TotalDegree;
  ++S.WorldTable[wb].TotalDegree;
  ++S.InterLinkTally.WorldTotal[wa];
  ++S.InterLinkTally.WorldTotal[wb];
  S.InterLinkTally.AddPairLink(wa, wb);
}

// The last draw of the stream, which an event that stores its draws in
// CurrentDraw must have left there.
double LastDraw() { return ruxref::GetStreamState().Seed / 2147483647.0; }

const ruxref::StreamState kStates[] = {{10000000u, 1u}, {1u, 2u}, {987654321u, 42u}, {2147483646u, 7u},
                                    {31337u, 4000000000u}, {55555u, 0u}};

TEST(AddLocalWorld, AppendsACompleteWorldWithoutDrawing) {
  ruxref::NetworkState S = Seeded(20, 2, 3);
  ruxref::SetStreamState({4242u, 17u});
  ruxref::AddLocalWorld(S);
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.WorldCount, 3);
  EXPECT_EQ(S.NodeCount, 9);
  EXPECT_EQ(S.AdjList[6], (List{7, 8}));
  EXPECT_EQ(S.AdjList[7], (List{6, 8}));
  EXPECT_EQ(S.WorldTable[2].Members, (List{6, 7, 8}));
  EXPECT_EQ(S.WorldTable[2].TotalDegree, 6);
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{4242u, 17u}));
}

TEST(AddNode, LinksTheNewNodeToTwoMembersOfOneWorld) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(20, 3, 4);
    ruxref::SetStreamState(state);
    ruxref::AddNode(S);
    ruxref::CheckInvariants(S);
    const ruxref::WorldRecord& W = S.WorldTable[S.ChosenWorld];
    EXPECT_EQ(S.NodeCount, 13);
    EXPECT_EQ(W.Members.back(), 12);
    EXPECT_EQ(W.TotalDegree, 16);
    ASSERT_EQ(S.Degree[12], 2);
    for (int32_t target : S.AdjList[12]) {
      EXPECT_EQ(S.NodeWorld[target], S.ChosenWorld);
      EXPECT_EQ(S.AdjList[target].back(), 12);
    }
    EXPECT_TRUE(std::none_of(S.PickFlag.begin(), S.PickFlag.end(), [](int32_t f) { return f != 0; }));
    EXPECT_EQ(S.CurrentDraw, LastDraw());  // the draw that made the second link
  }
}

TEST(AddNode, WorldWithoutUsableDegreesIsWeighedUniformly) {
  for (const auto& state : kStates) {
    // World 0 without links at all; world 1 with a single linked member.
    ruxref::NetworkState S = Seeded(10, 2, 3);
    for (auto [a, b] : {std::pair{0, 1}, {0, 2}, {1, 2}, {3, 4}, {3, 5}, {4, 5}}) DropLink(S, a, b);
    AddCrossLink(S, 2, 5);  // members 2 and 5 are the only ones with links
    ruxref::CheckInvariants(S);
    ruxref::SetStreamState(state);
    ruxref::AddNode(S);
    ruxref::CheckInvariants(S);
    ASSERT_EQ(S.Degree[6], 2);
    EXPECT_NE(S.AdjList[6][0], S.AdjList[6][1]);
    for (int32_t target : S.AdjList[6]) EXPECT_EQ(S.NodeWorld[target], S.ChosenWorld);
  }
}

TEST(AddInternalLinks, TwoFreeSlotsCompleteTheWorldWithoutDrawing) {
  ruxref::NetworkState S = Seeded(3, 1, 3);
  DropLink(S, 0, 1);
  DropLink(S, 1, 2);
  S.CurrentDraw = 0.3;
  ruxref::SetStreamState({999u, 3u});
  ruxref::AddInternalLinks(S);
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 6);
  EXPECT_TRUE(ruxref::HasLink(S, 0, 1) && ruxref::HasLink(S, 1, 2));
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{999u, 3u}));
  EXPECT_EQ(S.CurrentDraw, 0.3);
}

TEST(AddInternalLinks, FullWorldGainsNothingButTheWorldDrawIsMade) {
  ruxref::NetworkState S = Seeded(6, 2, 3);
  S.CurrentDraw = 0.3;
  ruxref::SetStreamState({999u, 3u});
  ruxref::AddInternalLinks(S);
  EXPECT_EQ(S.WorldTable[0].TotalDegree + S.WorldTable[1].TotalDegree, 12);
  EXPECT_NE(ruxref::GetStreamState(), (ruxref::StreamState{999u, 3u}));
  EXPECT_EQ(S.CurrentDraw, LastDraw());
}

TEST(AddInternalLinks, StarWorldGainsLinksAmongItsLeaves) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(4, 1, 4);
    for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}}) DropLink(S, a, b);
    ruxref::SetStreamState(state);
    ruxref::AddInternalLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_DOUBLE_EQ(S.MemberCum[0], 1.0 / 2);
    EXPECT_DOUBLE_EQ(S.MemberCum[1], 2.0 / 3);
    EXPECT_DOUBLE_EQ(S.MemberCum[2], 5.0 / 6);
    EXPECT_DOUBLE_EQ(S.WorldCum[0], 1.0 / 4);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 10);
    EXPECT_EQ(S.Degree[0], 3);  // every attempt touching the hub makes nothing
    EXPECT_EQ(S.Degree[1] + S.Degree[2] + S.Degree[3], 7);
    EXPECT_EQ(S.CurrentDraw, LastDraw());
  }
}

TEST(AddInternalLinks, WorldWithoutLinksDrawsBothEndsUniformly) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(4, 1, 4);
    for (auto [a, b] : {std::pair{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}) DropLink(S, a, b);
    ruxref::SetStreamState(state);
    ruxref::AddInternalLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 4);
  }
}

TEST(RemoveInternalLinks, TwoLinkedPairsAreBothRemovedWithoutDrawing) {
  ruxref::NetworkState S = Seeded(3, 1, 3);
  DropLink(S, 0, 2);
  S.CurrentDraw = 0.4;
  ruxref::SetStreamState({999u, 3u});
  ruxref::RemoveInternalLinks(S);
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 0);
  EXPECT_EQ(S.AdjList[1].capacity(), 0u);
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{999u, 3u}));
  EXPECT_EQ(S.CurrentDraw, 0.4);
}

TEST(RemoveInternalLinks, AntiPreferentialSharesAndTwoRemovals) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(4, 1, 4);
    DropLink(S, 1, 3);
    DropLink(S, 2, 3);  // degrees 3, 2, 2, 1
    ruxref::SetStreamState(state);
    ruxref::RemoveInternalLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_DOUBLE_EQ(S.MemberProb[0], 5.0 / 24);
    EXPECT_DOUBLE_EQ(S.MemberProb[1], 1.0 / 4);
    EXPECT_DOUBLE_EQ(S.MemberProb[2], 1.0 / 4);
    EXPECT_DOUBLE_EQ(S.MemberProb[3], 7.0 / 24);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 4);
    EXPECT_EQ(S.CurrentDraw, LastDraw());
  }
}

TEST(RemoveInternalLinks, KeepsInterWorldLinks) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(6, 2, 3);
    AddCrossLink(S, 0, 3);
    AddCrossLink(S, 1, 3);
    ruxref::SetStreamState(state);
    ruxref::RemoveInternalLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_TRUE(ruxref::HasLink(S, 0, 3) && ruxref::HasLink(S, 1, 3));
    EXPECT_EQ(S.WorldTable[S.ChosenWorld].TotalDegree, 6 + 2 - 4);  // a triangle keeps one link
  }
}

TEST(AddInterWorldLinks, SingleWorldAddsNothingAndDrawsNothing) {
  ruxref::NetworkState S = Seeded(4, 1, 4);
  ruxref::SetStreamState({5u, 6u});
  ruxref::AddInterWorldLinks(S);
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 12);
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{5u, 6u}));
}

TEST(AddInterWorldLinks, TwoWorldsGainTwoLinksBetweenThem) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(8, 2, 4);
    ruxref::SetStreamState(state);
    ruxref::AddInterWorldLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_EQ(S.InterLinkTally.Pair(0, 1), 2);
    EXPECT_EQ(S.InterLinkTally.WorldTotal[0], 2);
    EXPECT_EQ(S.InterLinkTally.WorldTotal[1], 2);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 14);
    EXPECT_EQ(S.WorldTable[1].TotalDegree, 14);
  }
}

TEST(AddInterWorldLinks, EndsWhenNoPairIsLeftToLink) {
  // Two worlds of two members: after four cross links nothing can be added.
  ruxref::NetworkState S = Seeded(4, 2, 2);
  AddCrossLink(S, 0, 2);
  AddCrossLink(S, 0, 3);
  AddCrossLink(S, 1, 2);
  ruxref::SetStreamState({321u, 654u});
  ruxref::AddInterWorldLinks(S);  // one link left to make: made, then the event ends
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.InterLinkTally.Pair(0, 1), 4);
  const ruxref::StreamState after = ruxref::GetStreamState();
  ruxref::AddInterWorldLinks(S);
  EXPECT_EQ(ruxref::GetStreamState(), after);
}

TEST(AddInterWorldLinks, ManyWorldsFindTheOnlyOpenPair) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(6, 3, 2);
    for (auto [a, b] : {std::pair{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}})
      AddCrossLink(S, a, b);
    ruxref::SetStreamState(state);
    ruxref::AddInterWorldLinks(S);
    ruxref::AddInterWorldLinks(S);
    ruxref::CheckInvariants(S);
    EXPECT_EQ(S.InterLinkTally.Pair(0, 2), 4);
    const ruxref::StreamState after = ruxref::GetStreamState();
    ruxref::AddInterWorldLinks(S);
    EXPECT_EQ(ruxref::GetStreamState(), after);
  }
}

TEST(LinkIsolatedNodes, LinksEachIsolatedNodeInsideItsWorld) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(9, 2, 4);
    ruxref::AppendMember(S, 1, 8);  // node 8 joins world 1 without links
    S.NodeCount = 9;
    for (int32_t b : {1, 2, 3}) DropLink(S, 0, b);
    DropLink(S, 4, 5);
    ruxref::SetStreamState(state);
    ruxref::LinkIsolatedNodes(S);
    ruxref::CheckInvariants(S);
    ASSERT_EQ(S.Degree[0], 1);
    EXPECT_NE(S.AdjList[0][0], 0);
    EXPECT_EQ(S.NodeWorld[S.AdjList[0][0]], 0);
    EXPECT_EQ(S.NodeWorld[S.AdjList[8][0]], 1);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 6 + 2);
  }
}

TEST(LinkIsolatedNodes, TwoIsolatedMembersAreLinkedToEachOther) {
  ruxref::NetworkState S = Seeded(4, 2, 2);
  DropLink(S, 2, 3);
  ruxref::SetStreamState({100u, 200u});
  ruxref::LinkIsolatedNodes(S);
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.AdjList[2], List{3});
  EXPECT_EQ(S.AdjList[3], List{2});
}

TEST(LinkIsolatedNodes, NodeAloneInItsWorldStaysIsolatedWithoutDrawing) {
  ruxref::NetworkState S = Seeded(3, 3, 1);
  ruxref::SetStreamState({100u, 200u});
  ruxref::LinkIsolatedNodes(S);
  EXPECT_EQ(S.Degree, (List{0, 0, 0}));
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{100u, 200u}));
}

TEST(CheckInvariants, CatchesBrokenBookkeeping) {
  ruxref::NetworkState S = Seeded(6, 2, 3);
  ruxref::CheckInvariants(S);
  ++S.WorldTable[1].TotalDegree;
  EXPECT_THROW(ruxref::CheckInvariants(S), std::logic_error);
  --S.WorldTable[1].TotalDegree;
  S.AdjList[0].push_back(4);  // stored at one end only
  ++S.Degree[0];
  EXPECT_THROW(ruxref::CheckInvariants(S), std::logic_error);
  S = Seeded(6, 2, 3);
  ruxref::AddLink(S, 0, 3);  // inter-world link without its tally
  ++S.WorldTable[0].TotalDegree;
  ++S.WorldTable[1].TotalDegree;
  EXPECT_THROW(ruxref::CheckInvariants(S), std::logic_error);
}

}  // namespace
