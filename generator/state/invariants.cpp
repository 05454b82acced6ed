/*
 * Recomputes from the neighbour lists and the member columns what the state keeps as running
 * totals, and throws at the first difference. A first pass over the nodes checks each list on its
 * own and against the lists at the other ends, and adds up degrees and inter-world link ends per
 * world. The second pass compares those sums with each world's stored totals, so it can only run
 * after the first, and then checks the world's sum tree, neighbour records and counters. The state
 * is only read.
 */
#include "state/invariants.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rux {
namespace {

// Does not return, so code after a failed test can rely on what was tested.
[[noreturn]] void Broken(const std::string& what) {
  throw std::logic_error("network invariant broken: " + what);
}

std::string World(int32_t w) { return "world " + std::to_string(w); }

}  // namespace

void CheckInvariants(const NetworkState& S) {
  std::vector<int64_t> degreeSum(S.WorldCount, 0), interTotal(S.WorldCount, 0);
  int64_t interLinks = 0;
  if (!S.UnjoinedLists.empty()) Broken("a list of a node outside every world");
  for (int32_t a = 0; a < S.NodeCount; ++a) {
    const ListView list = LinksOf(S, a);
    const NodeRecord& x = S.Nodes[a];
    const int32_t wa = x.World;
    const std::string node = "node " + std::to_string(a);
    // The range test on wa comes first because it guards the index into WorldTable.
    if (wa < 0 || wa >= S.WorldCount || S.WorldTable[wa].Members[x.Position] != a)
      Broken(node + " is not where its world lists it");
    const int32_t degree = S.WorldTable[wa].MemberDegrees[x.Position];
    if (static_cast<int64_t>(list.size()) != degree) Broken("degree of " + node + " differs from its list");
    // Sorting a copy brings repeated ids side by side and leaves the list's own order alone.
    std::vector<int32_t> sorted = list.ToVector();
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) Broken("repeated link at " + node);
    degreeSum[wa] += degree;
    int32_t inter = 0;
    for (int32_t b : list) {
      if (b == a) Broken("self-link at " + node);
      // Must come before b is used to reach its list and its node record.
      if (b < 0 || b >= S.NodeCount) Broken("link to a node that does not exist");
      const ListView back = LinksOf(S, b);
      // A linear search of b's list for every link end, so nodes of high degree dominate the cost
      // of the check.
      if (std::find(back.begin(), back.end(), a) == back.end())
        Broken("link " + std::to_string(a) + "-" + std::to_string(b) + " stored at one end only");
      if (S.Nodes[b].World != wa) ++inter;
    }
    interTotal[wa] += inter;
    interLinks += inter;
  }
  // A link between two worlds is met once from each end: a single one between worlds 0 and 1 adds
  // 1 to each world's total and 2 to interLinks.
  if (interLinks != 2 * S.InterWorldLinkCount) Broken("inter-world link count differs from the links");

  int64_t pickableSum = 0, pickableSquares = 0;
  for (int32_t w = 0; w < S.WorldCount; ++w) {
    const WorldRecord& W = S.WorldTable[w];
    if (W.TotalDegree != degreeSum[w]) Broken("TotalDegree of " + World(w) + " differs from its members' degrees");
    if (W.InterWorldLinks != interTotal[w]) Broken("inter-world total of " + World(w) + " differs from its links");
    int64_t prefix = 0;
    int32_t linked = 0;
    for (int32_t p = 0; p < W.MemberCount(); ++p) {
      const int32_t d = W.MemberDegrees[p];
      prefix += d;
      linked += d > 0;
      const bool trees = W.MemberCount() > kScanMembers;
      // Only worlds of more than kScanMembers members have their degree sums compared, at every
      // prefix and not just at the total.
      if (trees && W.DegreeSums.PrefixSum(W.MemberDegrees.data(), p + 1) != prefix)
        Broken("degree sums of " + World(w) + " differ from its members");
    }
    // Both sides are sorted before the comparison, so the order of the recorded positions is not
    // part of the rule.
    for (int32_t p = 0; W.Neighbours.Active() && p < W.MemberCount(); ++p) {
      std::vector<int32_t> expected;
      for (int32_t b : LinksOf(S, W.Members[p]))
        if (S.Nodes[b].World == w) expected.push_back(S.Nodes[b].Position);
      std::vector<int32_t> recorded = W.Neighbours.Positions(p);
      std::sort(expected.begin(), expected.end());
      std::sort(recorded.begin(), recorded.end());
      if (recorded != expected) Broken("internal neighbour positions of " + World(w) + " differ from its links");
    }
    // Degrees 3, 0, 1 give 2 pickable members, adding 2 and 4 to the two sums; a world with
    // members but no links counts as 1, and an empty world as 0.
    const int64_t pickable = W.TotalDegree > 0 ? linked : (W.MemberCount() > 0 ? 1 : 0);
    if (linked != W.LinkedMembers || pickable != W.Pickable)
      Broken("member counters of " + World(w) + " differ from its members");
    pickableSum += pickable;
    pickableSquares += pickable * pickable;
  }
  if (pickableSum != S.PickableSum || pickableSquares != S.PickableSquareSum)
    Broken("pickable sums differ from the worlds");
}

}  // namespace rux
