// Each event on a small hand-made network, checked with the consistency check
// after every step. Every fixture also runs through the fast generator's
// event, from a copy of the same network and the same stream state: both
// must leave the same links, degrees, choice variables and stream state.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "model/build_network.h"
#include "model/events.h"
#include "model/look_ahead.h"
#include "draws/random_stream.h"
#include "state/invariants.h"
#include "state/network_state.h"
#include "removal/removal_search.h"
#include "draws/selection.h"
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

// The fast generator's state for the network R holds.
rux::NetworkState FastCopy(const ruxref::NetworkState& R) {
  rux::NetworkState F = rux::CreateNetworkState(R.NetSize, R.NLWs, R.NpLW);
  for (int32_t v = 0; v < R.NodeCount; ++v)
    for (int32_t b : R.AdjList[v]) rux::AppendListEntry(F, v, b);
  for (int32_t w = 0; w < R.WorldCount; ++w) {
    F.WorldTable.emplace_back();
    for (int32_t v : R.WorldTable[w].Members) rux::AppendMember(F, w, v, R.Degree[v]);
  }
  for (int32_t v = 0; v < R.NodeCount; ++v)
    for (int32_t b : R.AdjList[v])
      if (R.NodeWorld[b] != R.NodeWorld[v]) {
        ++F.WorldTable[R.NodeWorld[v]].InterWorldLinks;
        if (v < b) ++F.InterWorldLinkCount;
      }
  for (int32_t w = 0; w < R.WorldCount; ++w) rux::ChangeTotalDegree(F, w, R.WorldTable[w].TotalDegree);
  F.NodeCount = R.NodeCount;
  F.WorldCount = R.WorldCount;
  rux::RebuildWorldShares(F);
  for (int32_t v = 0; v < R.NetSize; ++v)
    if (R.PickFlag[v] != 0) rux::ListOf(F, v).PickFlag = 1;
  F.CurrentDraw = R.CurrentDraw;
  F.ChosenWorld = R.ChosenWorld;
  F.LastTarget = R.LastTarget;
  F.FirstLinkWorld = R.FirstLinkWorld;
  F.SecondLinkWorld = R.SecondLinkWorld;
  rux::CheckInvariants(F);
  return F;
}

std::vector<List> SortedLists(const std::vector<List>& lists) {
  std::vector<List> sorted = lists;
  for (List& list : sorted) std::sort(list.begin(), list.end());
  return sorted;
}

// The fast state's per-node fields in the reference model's form.
struct NodeFields {
  std::vector<List> Lists;
  List Degree, NodeWorld, PickFlag;
};

NodeFields FieldsOf(const rux::NetworkState& F) {
  NodeFields fields;
  for (int32_t v = 0; v < F.NetSize; ++v) {
    fields.Lists.push_back(rux::LinksOf(F, v).ToVector());
    fields.Degree.push_back(rux::DegreeOf(F, v));
    fields.NodeWorld.push_back(F.Nodes[v].World);
    fields.PickFlag.push_back(static_cast<int32_t>(rux::ListOf(F, v).PickFlag));
  }
  return fields;
}

void ExpectSameState(const ruxref::NetworkState& R, const rux::NetworkState& F) {
  const NodeFields fields = FieldsOf(F);
  EXPECT_EQ(SortedLists(fields.Lists), SortedLists(R.AdjList));
  EXPECT_EQ(fields.Degree, R.Degree);
  EXPECT_EQ(fields.NodeWorld, R.NodeWorld);
  ASSERT_EQ(F.WorldCount, R.WorldCount);
  EXPECT_EQ(F.NodeCount, R.NodeCount);
  for (int32_t w = 0; w < R.WorldCount; ++w) {
    EXPECT_EQ(F.WorldTable[w].Members, R.WorldTable[w].Members) << "world " << w;
    EXPECT_EQ(F.WorldTable[w].TotalDegree, R.WorldTable[w].TotalDegree) << "world " << w;
  }
  EXPECT_EQ(fields.PickFlag, R.PickFlag);
  EXPECT_EQ(F.CurrentDraw, R.CurrentDraw);
  EXPECT_EQ(F.ChosenWorld, R.ChosenWorld);
  EXPECT_EQ(F.LastTarget, R.LastTarget);
  EXPECT_EQ(F.FirstLinkWorld, R.FirstLinkWorld);
  EXPECT_EQ(F.SecondLinkWorld, R.SecondLinkWorld);
  EXPECT_EQ(F.Stream, ruxref::GetStreamState());
}

// An event of both models.
struct Event {
  void (*reference)(ruxref::NetworkState&);
  void (*fast)(rux::NetworkState&);
};
constexpr Event kAddLocalWorld{ruxref::AddLocalWorld, rux::AddLocalWorld};
constexpr Event kAddNode{ruxref::AddNode, rux::AddNode};
constexpr Event kAddInternalLinks{ruxref::AddInternalLinks, rux::AddInternalLinks};
constexpr Event kRemoveInternalLinks{ruxref::RemoveInternalLinks, rux::RemoveInternalLinks};
constexpr Event kAddInterWorldLinks{ruxref::AddInterWorldLinks, rux::AddInterWorldLinks};
constexpr Event kLinkIsolatedNodes{ruxref::LinkIsolatedNodes, rux::LinkIsolatedNodes};

// Runs the event on S from stream state `state` in the reference model, and
// on a copy of S in the fast generator; both must end alike. S is left as the
// reference model leaves it, for the checks of the test.
void RunBoth(const Event& event, ruxref::NetworkState& S, ruxref::StreamState state) {
  rux::NetworkState F = FastCopy(S);
  F.Stream = state;
  ruxref::SetStreamState(state);
  event.reference(S);
  event.fast(F);
  rux::CheckInvariants(F);
  ExpectSameState(S, F);
}

const ruxref::StreamState kStates[] = {{10000000u, 1u}, {1u, 2u}, {987654321u, 42u}, {2147483646u, 7u},
                                    {31337u, 4000000000u}, {55555u, 0u}};

TEST(AddLocalWorld, AppendsACompleteWorldWithoutDrawing) {
  ruxref::NetworkState S = Seeded(20, 2, 3);
  RunBoth(kAddLocalWorld, S, {4242u, 17u});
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
    RunBoth(kAddNode, S, state);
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
    RunBoth(kAddNode, S, state);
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
  RunBoth(kAddInternalLinks, S, {999u, 3u});
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 6);
  EXPECT_TRUE(ruxref::HasLink(S, 0, 1) && ruxref::HasLink(S, 1, 2));
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{999u, 3u}));
  EXPECT_EQ(S.CurrentDraw, 0.3);
}

TEST(AddInternalLinks, FullWorldGainsNothingButTheWorldDrawIsMade) {
  ruxref::NetworkState S = Seeded(6, 2, 3);
  S.CurrentDraw = 0.3;
  RunBoth(kAddInternalLinks, S, {999u, 3u});
  EXPECT_EQ(S.WorldTable[0].TotalDegree + S.WorldTable[1].TotalDegree, 12);
  EXPECT_NE(ruxref::GetStreamState(), (ruxref::StreamState{999u, 3u}));
  EXPECT_EQ(S.CurrentDraw, LastDraw());
}

TEST(AddInternalLinks, StarWorldGainsLinksAmongItsLeaves) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(4, 1, 4);
    for (auto [a, b] : {std::pair{1, 2}, {1, 3}, {2, 3}}) DropLink(S, a, b);
    RunBoth(kAddInternalLinks, S, state);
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
    RunBoth(kAddInternalLinks, S, state);
    ruxref::CheckInvariants(S);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, 4);
  }
}

TEST(RemoveInternalLinks, TwoLinkedPairsAreBothRemovedWithoutDrawing) {
  ruxref::NetworkState S = Seeded(3, 1, 3);
  DropLink(S, 0, 2);
  S.CurrentDraw = 0.4;
  RunBoth(kRemoveInternalLinks, S, {999u, 3u});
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
    RunBoth(kRemoveInternalLinks, S, state);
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
    RunBoth(kRemoveInternalLinks, S, state);
    ruxref::CheckInvariants(S);
    EXPECT_TRUE(ruxref::HasLink(S, 0, 3) && ruxref::HasLink(S, 1, 3));
    EXPECT_EQ(S.WorldTable[S.ChosenWorld].TotalDegree, 6 + 2 - 4);  // a triangle keeps one link
  }
}

TEST(AddInterWorldLinks, SingleWorldAddsNothingAndDrawsNothing) {
  ruxref::NetworkState S = Seeded(4, 1, 4);
  RunBoth(kAddInterWorldLinks, S, {5u, 6u});
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 12);
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{5u, 6u}));
}

TEST(AddInterWorldLinks, TwoWorldsGainTwoLinksBetweenThem) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(8, 2, 4);
    RunBoth(kAddInterWorldLinks, S, state);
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
  RunBoth(kAddInterWorldLinks, S, {321u, 654u});  // one link left to make: made, then the event ends
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.InterLinkTally.Pair(0, 1), 4);
  const ruxref::StreamState after = ruxref::GetStreamState();
  RunBoth(kAddInterWorldLinks, S, after);
  EXPECT_EQ(ruxref::GetStreamState(), after);
}

TEST(AddInterWorldLinks, ManyWorldsFindTheOnlyOpenPair) {
  for (const auto& state : kStates) {
    ruxref::NetworkState S = Seeded(6, 3, 2);
    for (auto [a, b] : {std::pair{0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}})
      AddCrossLink(S, a, b);
    RunBoth(kAddInterWorldLinks, S, state);
    RunBoth(kAddInterWorldLinks, S, ruxref::GetStreamState());
    ruxref::CheckInvariants(S);
    EXPECT_EQ(S.InterLinkTally.Pair(0, 2), 4);
    const ruxref::StreamState after = ruxref::GetStreamState();
    RunBoth(kAddInterWorldLinks, S, after);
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
    RunBoth(kLinkIsolatedNodes, S, state);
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
  RunBoth(kLinkIsolatedNodes, S, {100u, 200u});
  ruxref::CheckInvariants(S);
  EXPECT_EQ(S.AdjList[2], List{3});
  EXPECT_EQ(S.AdjList[3], List{2});
}

TEST(LinkIsolatedNodes, NodeAloneInItsWorldStaysIsolatedWithoutDrawing) {
  ruxref::NetworkState S = Seeded(3, 3, 1);
  RunBoth(kLinkIsolatedNodes, S, {100u, 200u});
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

namespace {

// A world of 128 members (large enough for the fast search's position
// records) with a hub linked to 40 others, more than a record holds, and a
// few links among those; members joined in an order unlike their ids.
ruxref::NetworkState HubWorld() {
  constexpr int32_t n = 128;
  ruxref::NetworkState S = ruxref::CreateNetworkState(n, 1, 3);
  for (int32_t i = 0; i < n; ++i) ruxref::AppendMember(S, 0, (37 * i) % n);
  S.NodeCount = n;
  S.WorldCount = 1;
  auto link = [&](int32_t a, int32_t b) {
    ruxref::AddLink(S, a, b);
    S.WorldTable[0].TotalDegree += 2;
  };
  std::vector<int32_t> leaves;
  for (int32_t j = 0; leaves.size() < 40; ++j)
    if ((3 * j + 7) % n != 5) leaves.push_back((3 * j + 7) % n);
  for (int32_t leaf : leaves) link(5, leaf);
  for (int32_t j = 0; j < 10; j += 2) link(leaves[j], leaves[j + 1]);
  ruxref::CheckInvariants(S);
  return S;
}

// The index (from 1) of the first attempt of a removal run from `state` that
// removes a link, by the roulette over the shares the reference model left in
// S; 0 when none does within `limit` attempts.
int FirstHit(const ruxref::NetworkState& S, ruxref::StreamState state, int limit) {
  const auto& members = S.WorldTable[0].Members;
  const int32_t n = static_cast<int32_t>(members.size());
  auto locate = [&](const std::vector<double>& cum, double u, int32_t current) {
    const auto it = std::lower_bound(cum.begin(), cum.begin() + n, u);
    return it == cum.begin() + n ? current : static_cast<int32_t>(it - cum.begin());
  };
  int32_t first = n - 1, second = n - 1;
  for (int k = 1; k <= limit; ++k) {
    first = locate(S.WorldCum, rux::DrawUniform(state), first);
    second = locate(S.MemberCum, rux::DrawUniform(state), second);
    if (first != second && ruxref::HasLink(S, members[second], members[first])) return k;
  }
  return 0;
}

TEST(RemoveInternalLinks, SearchInALargeWorldFindsHitsFirstLastAndAtChunkEnds) {
  const ruxref::NetworkState fixture = HubWorld();
  ruxref::NetworkState shares = fixture;
  ruxref::SetStreamState(rux::LoadStreamState);
  ruxref::RemoveInternalLinks(shares);  // leaves the run's shares in its scratch arrays

  // Chunks of attempts hold 8, 16, 32, 32, ...: hits first, at both sides of
  // each chunk end, and late.
  const int targets[] = {1, 2, 7, 8, 9, 24, 25, 56, 57, 88, 89, 300};
  std::vector<bool> found(std::size(targets), false);
  uint32_t seed = 12345u, source = 1u;
  for (int trial = 0; trial < 400000 && std::count(found.begin(), found.end(), false) > 0; ++trial) {
    seed = (seed * 1103515245u + 12345u) % 2147483647u;
    source = source * 69069u + 1u;
    const ruxref::StreamState state{seed, source};
    const int hit = FirstHit(shares, state, 300);
    const auto at = std::find(std::begin(targets), std::end(targets), hit);
    if (hit == 0 || at == std::end(targets) || found[at - std::begin(targets)]) continue;
    found[at - std::begin(targets)] = true;
    SCOPED_TRACE(testing::Message() << "first hit at attempt " << hit);

    // The search stops at the hit or at an earlier candidate, never later,
    // and reports the misses before it as the contract says.
    rux::NetworkState F = FastCopy(fixture);
    rux::TrackInternalNeighbours(F, 0);
    F.Stream = state;
    const rux::RemovalCandidate c = rux::FindRemovalCandidate(F, F.WorldTable[0], 127);
    rux::StreamState walk = state;
    double lastU2 = -1.0, u1 = 0.0, u2 = 0.0;
    int attempt = 0;
    while (walk != F.Stream && attempt < hit) {
      lastU2 = u2;
      u1 = rux::DrawUniform(walk);
      u2 = rux::DrawUniform(walk);
      ++attempt;
    }
    ASSERT_EQ(walk, F.Stream);
    EXPECT_EQ(c.u1, u1);
    EXPECT_EQ(c.u2, u2);
    EXPECT_EQ(c.LastMissU2, attempt == 1 ? -1.0 : lastU2);

    ruxref::NetworkState S = fixture;
    RunBoth(kRemoveInternalLinks, S, state);
    EXPECT_EQ(S.WorldTable[0].TotalDegree, fixture.WorldTable[0].TotalDegree - 4);
  }
  for (size_t k = 0; k < found.size(); ++k) EXPECT_TRUE(found[k]) << "no stream state hits first at " << targets[k];
}

// Searches one after another in the same call, with the few draws other
// events take between them (the Seeds the first one made past its candidate
// are taken up again), and a stop in the middle of a search: the stream
// always stands just past the last attempt made, as stepping leaves it.
TEST(RemoveInternalLinks, SearchesInARowAndAStoppedSearchLeaveTheSteppedStream) {
  const ruxref::NetworkState fixture = HubWorld();
  rux::NetworkState F = FastCopy(fixture);
  rux::TrackInternalNeighbours(F, 0);
  const rux::WorldRecord& W = F.WorldTable[0];
  F.Stream = {987654321u, 13579u};
  // The attempts a search made: stepping from where it started until the
  // stream it left, which must be reached by whole attempts.
  auto attemptsMade = [](rux::StreamState from, const rux::StreamState& to, double& u1, double& u2) {
    int attempts = 0;
    for (; from != to && attempts < 1000000; ++attempts) {
      u1 = rux::DrawUniform(from);
      u2 = rux::DrawUniform(from);
    }
    return from == to ? attempts : -1;
  };
  int longest = 0;
  rux::StreamState longStart{};
  for (int search = 0; search < 200; ++search) {
    for (int gap = 0; gap < search % 5; ++gap) rux::DrawUniform(F.Stream);
    const rux::StreamState start = F.Stream;
    const rux::RemovalCandidate c = rux::FindRemovalCandidate(F, W, 127);
    double u1 = 0.0, u2 = 0.0;
    const int attempts = attemptsMade(start, F.Stream, u1, u2);
    ASSERT_GT(attempts, 0) << "search " << search;
    EXPECT_EQ(c.u1, u1);
    EXPECT_EQ(c.u2, u2);
    if (attempts > longest) longest = attempts, longStart = start;
  }
  // A stop asked for at the second chunk's poll leaves the stream after the
  // first chunk's attempts, all of them misses.
  ASSERT_GT(longest, rux::kFirstSearchChunk);
  const rux::StopQuery always = [] { return true; };
  rux::NetworkState G = FastCopy(fixture);
  rux::TrackInternalNeighbours(G, 0);
  G.Stream = longStart;
  G.StopRequested = &always;
  G.PollCountdown = rux::kFirstSearchChunk + 1;
  EXPECT_THROW(rux::FindRemovalCandidate(G, G.WorldTable[0], 127), rux::Interrupted);
  double u1 = 0.0, u2 = 0.0;
  EXPECT_EQ(attemptsMade(longStart, G.Stream, u1, u2), rux::kFirstSearchChunk);
}

}  // namespace

// The look-ahead only prefetches, so no network can show a fault in it; what
// can go wrong is a plan that follows the event chain on other draws than the
// events take, which would leave every prefetch useless. Shapes of many small
// worlds run it, and most events take the draws planned for them (the others
// are events whose attempts failed, and removal searches, whose draws cannot
// be told ahead); shapes of few worlds do not run it.
TEST(LookAhead, PlansTheEventsOfManySmallWorlds) {
  const struct {
    int32_t NetSize, NLWs, NpLW;
  } shapes[] = {{1000, 100, 3}, {1200, 120, 5}};
  for (const auto& shape : shapes) {
    const rux::NetworkState S = rux::BuildNetwork(shape.NetSize, shape.NLWs, shape.NpLW, rux::LoadStreamState, {});
    SCOPED_TRACE(testing::Message() << shape.NetSize << " " << shape.NLWs << " " << shape.NpLW);
    ASSERT_GT(S.LookAheadEvents, 1000u);
    EXPECT_GT(static_cast<double>(S.LookAheadEventsAsPlanned), 0.6 * static_cast<double>(S.LookAheadEvents));
  }
  const rux::NetworkState few = rux::BuildNetwork(300, 10, 5, rux::LoadStreamState, {});
  EXPECT_EQ(few.LookAheadEvents, 0u);
}

// An event skips prefetches of its own when the look-ahead says it planned
// it: the answer must name the event about to run, never another, and come
// for most events. The growth loop runs here as the driver runs it, with the
// question asked before every event.
TEST(LookAhead, PlannedNamesOnlyTheEventAboutToRun) {
  rux::NetworkState S = rux::CreateNetworkState(1200, 120, 5);
  for (int32_t w = 0; w < S.NLWs; ++w) rux::AddCompleteWorld(S, w * S.NpLW);
  S.NodeCount = S.NLWs * S.NpLW;
  rux::RebuildWorldShares(S);
  rux::LookAhead ahead;
  ASSERT_TRUE(rux::LookAhead::Worthwhile(S));
  S.Ahead = &ahead;
  constexpr int32_t kEvents = static_cast<int32_t>(sizeof(rux::kEventChain) / sizeof(rux::kEventChain[0]));
  int64_t events = 0, planned = 0;
  while (S.NodeCount < S.NetSize) {
    ahead.BeforeIteration(S);
    S.CurrentDraw = rux::DrawUniform(S.Stream);
    ASSERT_GT(S.CurrentDraw, 0.0);  // no new world in this stream's first iterations
    for (int32_t e = 0; e < kEvents; ++e) {
      const rux::ChainEvent& event = rux::kEventChain[e];
      if (!(event.Low < S.CurrentDraw && S.CurrentDraw <= event.High)) continue;
      for (int32_t other = 0; other < kEvents; ++other)
        if (other != e) {
          ASSERT_FALSE(ahead.Planned(rux::kEventChain[other].Run)) << events;
        }
      planned += ahead.Planned(event.Run);
      ++events;
      event.Run(S);
      ahead.AfterEvent(S, e);
    }
  }
  S.Ahead = nullptr;
  rux::LinkIsolatedNodes(S);
  // The same stream as the driver's, so the loop above is the growth.
  const rux::NetworkState built = rux::BuildNetwork(1200, 120, 5, rux::LoadStreamState, {});
  EXPECT_EQ(S.Stream, built.Stream);
  EXPECT_GT(events, 1000);
  EXPECT_GT(static_cast<double>(planned), 0.6 * static_cast<double>(events));
}
