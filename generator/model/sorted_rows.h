// The links of a finished state in the order a Network lists them: for each
// node Low in ascending order, its neighbours above Low in ascending order.
// Every way the links leave the state (MakeNetwork's copy, NetworkRows'
// rows) goes through here, so they cannot differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/row_sort.h"
#include "state/network_state.h"

namespace rux {

// Calls row(Low, Highs, Count) for every node with a neighbour above it;
// before each node, beforeNode(Low) (a stop check, for one).
template <typename BeforeNode, typename Row>
void ForEachSortedRow(const NetworkState& S, BeforeNode beforeNode, Row row) {
  // The node records are read in order; the world records they lead to,
  // the list records those hold (MemberLists) and the lists those name lie
  // anywhere. Each is asked for a few nodes before the next step reads it:
  // the world records three times kAhead places ahead, the list records
  // twice, the lists once, so that their cache misses overlap with this
  // node's sort.
  constexpr int32_t kAhead = 16;
  std::vector<int32_t> higher;
  for (int32_t i = 0; i < S.NetSize; ++i) {
    if (i + 3 * kAhead < S.NetSize) {
      const NodeRecord& far = S.Nodes[i + 3 * kAhead];
      if (far.World >= 0) __builtin_prefetch(&S.WorldTable[far.World].MemberLists);
    }
    if (i + 2 * kAhead < S.NetSize) {
      const NodeRecord& near = S.Nodes[i + 2 * kAhead];
      if (near.World >= 0) __builtin_prefetch(S.WorldTable[near.World].MemberLists.data() + near.Position);
    }
    if (i + kAhead < S.NetSize) {
      const ListRecord& ahead = ListOf(S, i + kAhead);
      const int32_t* entries = S.Links.Entries(ahead);
      __builtin_prefetch(entries);
      if (ahead.ListSize > 16) __builtin_prefetch(entries + 16);
    }
    beforeNode(i);
    higher.clear();
    for (int32_t j : LinksOf(S, i))
      if (j > i) higher.push_back(j);
    if (higher.empty()) continue;
    SortRow(higher.data(), static_cast<int64_t>(higher.size()));
    row(i, higher.data(), higher.size());
  }
}

// Half the list entries of a finished state: every link is in the lists of
// both its ends, and a world's TotalDegree counts its members' entries.
inline int64_t CountLinks(const NetworkState& S) {
  int64_t ends = 0;
  for (const WorldRecord& W : S.WorldTable) ends += W.TotalDegree;
  return ends / 2;
}

// Gives back what only the growth needed (the worlds' members, degrees, sums
// and neighbour records, the world shares): the links, the members' list
// records (MemberLists), the worlds' counts and each node's world and
// position are all that the finished network is read from.
void ReleaseGrowthStructures(NetworkState& S);

}  // namespace rux
