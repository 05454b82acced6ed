// The product's consistency check against states with one bookkeeping field
// broken: each must be reported, by the rule that names the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "model/build_network.h"
#include "state/invariants.h"
#include "state/network_state.h"

namespace {

using rux::NetworkState;

// Two worlds grown past the size that keeps degree trees and neighbour
// records, with inter-world links between them.
NetworkState Grown() { return rux::BuildNetwork(700, 2, 5, rux::LoadStreamState, {}); }

int32_t LargestWorld(const NetworkState& S) {
  int32_t best = 0;
  for (int32_t w = 1; w < S.WorldCount; ++w)
    if (S.WorldTable[w].MemberCount() > S.WorldTable[best].MemberCount()) best = w;
  return best;
}

// A member of world w with an internal and an inter-world link.
int32_t LinkedMember(const NetworkState& S, int32_t w) {
  for (int32_t v : S.WorldTable[w].Members) {
    int32_t inter = 0;
    for (int32_t b : rux::LinksOf(S, v)) inter += S.Nodes[b].World != w;
    if (inter > 0 && rux::DegreeOf(S, v) > inter) return v;
  }
  return -1;
}

// Node v's degree where the state keeps it, beside its world's other degrees.
int32_t& DegreeField(NetworkState& S, int32_t v) {
  return S.WorldTable[S.Nodes[v].World].MemberDegrees[S.Nodes[v].Position];
}

TEST(CheckInvariants, FixtureHasEveryStructureAndPasses) {
  const NetworkState S = Grown();
  const rux::WorldRecord& W = S.WorldTable[LargestWorld(S)];
  ASSERT_GE(S.WorldCount, 2);
  ASSERT_GT(W.MemberCount(), rux::kScanMembers) << "no degree trees to break";
  ASSERT_TRUE(W.Neighbours.Active()) << "no neighbour records to break";
  ASSERT_GT(S.InterWorldLinkCount, 0);
  ASSERT_GE(LinkedMember(S, LargestWorld(S)), 0);
  EXPECT_NO_THROW(rux::CheckInvariants(S));
}

TEST(CheckInvariants, ReportsEveryBrokenField) {
  struct Case {
    const char* field;
    std::function<void(NetworkState&, int32_t w, int32_t v)> breakIt;
    const char* reported;
  };
  const Case cases[] = {
      {"Degree (MemberDegrees)", [](NetworkState& S, int32_t, int32_t v) { DegreeField(S, v) += 1; }, "degree of node"},
      {"list, one end", [](NetworkState& S, int32_t, int32_t v) {
         int32_t other = 0;
         while (other == v || rux::HasLink(S, v, other)) ++other;
         rux::AppendListEntry(S, v, other);
         DegreeField(S, v) += 1;
       }, "stored at one end only"},
      {"list, self-link", [](NetworkState& S, int32_t, int32_t v) {
         rux::AppendListEntry(S, v, v);
         DegreeField(S, v) += 1;
       }, "self-link"},
      {"list, repeated", [](NetworkState& S, int32_t, int32_t v) {
         rux::AppendListEntry(S, v, rux::LinksOf(S, v)[0]);
         DegreeField(S, v) += 1;
       }, "repeated link"},
      // Node 0, checked first: its neighbours would otherwise count a wrong
      // inter-world link before node v is reached.
      {"World", [](NetworkState& S, int32_t, int32_t) { S.Nodes[0].World = 1 - S.Nodes[0].World; },
       "is not where its world lists it"},
      {"Position", [](NetworkState& S, int32_t w, int32_t v) {
         int32_t& p = S.Nodes[v].Position;
         p += p + 1 < S.WorldTable[w].MemberCount() ? 1 : -1;
       }, "is not where its world lists it"},
      {"InterWorldLinkCount", [](NetworkState& S, int32_t, int32_t) { S.InterWorldLinkCount += 1; },
       "inter-world link count"},
      {"TotalDegree", [](NetworkState& S, int32_t w, int32_t) { S.WorldTable[w].TotalDegree += 2; }, "TotalDegree of world"},
      {"InterWorldLinks", [](NetworkState& S, int32_t w, int32_t) { S.WorldTable[w].InterWorldLinks += 1; },
       "inter-world total of world"},
      {"DegreeSums", [](NetworkState& S, int32_t w, int32_t) { S.WorldTable[w].DegreeSums.Add(7, 1); },
       "degree sums of world"},
      {"Neighbours", [](NetworkState& S, int32_t w, int32_t v) {
         const int32_t p = S.Nodes[v].Position;
         S.WorldTable[w].Neighbours.Add(p, p == 0 ? 1 : 0);  // a position it is not linked to, or twice
       }, "internal neighbour positions of world"},
      {"LinkedMembers", [](NetworkState& S, int32_t w, int32_t) { S.WorldTable[w].LinkedMembers += 1; },
       "member counters of world"},
      {"Pickable", [](NetworkState& S, int32_t w, int32_t) { S.WorldTable[w].Pickable += 1; }, "member counters of world"},
      {"PickableSum", [](NetworkState& S, int32_t, int32_t) { S.PickableSum += 1; }, "pickable sums"},
      {"PickableSquareSum", [](NetworkState& S, int32_t, int32_t) { S.PickableSquareSum += 1; }, "pickable sums"},
  };
  int32_t w = 0, v = 0;
  {
    const NetworkState S = Grown();
    w = LargestWorld(S);
    v = LinkedMember(S, w);
  }
  for (const Case& c : cases) {
    NetworkState S = Grown();  // the same state every time: the generator is exact
    c.breakIt(S, w, v);
    try {
      rux::CheckInvariants(S);
      ADD_FAILURE() << c.field << ": not reported";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reported), std::string::npos) << c.field << ": " << e.what();
    }
  }
}

}  // namespace
