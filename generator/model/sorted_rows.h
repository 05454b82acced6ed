// The links of a finished state in the order a Network lists them: for each
// node Low in ascending order, its neighbours above Low in ascending order.
// Every way the links leave the state (MakeNetwork's copy, NetworkRows'
// rows) goes through here, so they cannot differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/row_sort.h"
#include "state/large_blocks.h"
#include "state/network_state.h"

namespace rux {

// Calls row(Low, Highs, Count) for every node with a neighbour above it,
// reading node Low's list record as listAt(Low); before each node,
// askAhead(Low) (asks for what listAt will read a few nodes on) and
// beforeNode(Low) (a stop check, for one). The lists a list record names
// lie anywhere: the list kAhead places on is asked for while this node's row
// is sorted.
constexpr int32_t kRowsAhead = 16;
template <typename ListAt, typename AskAhead, typename BeforeNode, typename Row>
void ForEachSortedRowOf(const LinkStore& links, int32_t NetSize, ListAt listAt, AskAhead askAhead,
                        BeforeNode beforeNode, Row row) {
  std::vector<int32_t> higher;
  for (int32_t i = 0; i < NetSize; ++i) {
    askAhead(i);
    if (i + kRowsAhead < NetSize) {
      const ListRecord& ahead = listAt(i + kRowsAhead);
      const int32_t* entries = links.Entries(ahead);
      __builtin_prefetch(entries);
      if (ahead.ListSize > 16) __builtin_prefetch(entries + 16);
    }
    beforeNode(i);
    higher.clear();
    const ListRecord& x = listAt(i);
    const ListView list{links.Entries(x), static_cast<int32_t>(x.ListSize)};
    for (int32_t j : list)
      if (j > i) higher.push_back(j);
    if (higher.empty()) continue;
    SortRow(higher.data(), static_cast<int64_t>(higher.size()));
    row(i, higher.data(), higher.size());
  }
}

// The rows of a state whose list records are still its worlds' (MemberLists,
// reached through the node records). The world records the node records lead
// to and the list records those hold lie anywhere too: the world records are
// asked for three times kRowsAhead places ahead, the list records twice, so
// that their cache misses overlap with this node's sort.
template <typename BeforeNode, typename Row>
void ForEachSortedRow(const NetworkState& S, BeforeNode beforeNode, Row row) {
  constexpr int32_t kAhead = kRowsAhead;
  ForEachSortedRowOf(
      S.Links, S.NetSize, [&S](int32_t i) -> const ListRecord& { return ListOf(S, i); },
      [&S](int32_t i) {
        if (i + 3 * kAhead < S.NetSize) {
          const NodeRecord& far = S.Nodes[i + 3 * kAhead];
          if (far.World >= 0) __builtin_prefetch(&S.WorldTable[far.World].MemberLists);
        }
        if (i + 2 * kAhead < S.NetSize) {
          const NodeRecord& near = S.Nodes[i + 2 * kAhead];
          if (near.World >= 0) __builtin_prefetch(S.WorldTable[near.World].MemberLists.data() + near.Position);
        }
      },
      beforeNode, row);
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

// The list records of a finished state by node id, in one block.
using ListsById = std::vector<ListRecord, LargeBlockAllocator<ListRecord>>;

// Moves every node's list record into one block by id and releases the
// worlds and the world shares: what is left for the links to leave by is
// that block and the link store, read with ForEachSortedRowOf (the node
// records stay, for the nodes' worlds). The worlds' blocks go as a whole,
// so the heap gets back whole pages for what is allocated next.
ListsById TakeListsById(NetworkState& S);

// Each node's world by id, and the node records released: what is left of
// them once the list records are by id.
std::vector<int32_t> TakeNodeWorlds(NetworkState& S);

// Writes every link of the rows, as read through the list records by id, into
// out (room for all of them) in the order a Network holds them; before each
// node, beforeNode(Low) (a stop check, for one).
template <typename BeforeNode>
void CopySortedLinks(const LinkStore& links, int32_t NetSize, const ListsById& lists, Link* out,
                     BeforeNode beforeNode) {
  ForEachSortedRowOf(
      links, NetSize, [&lists](int32_t i) -> const ListRecord& { return lists[static_cast<size_t>(i)]; },
      [](int32_t) {}, beforeNode,
      [&out](int32_t low, const int32_t* highs, size_t count) {
        for (size_t k = 0; k < count; ++k) out[k] = {low, highs[k]};
        out += count;
      });
}

}  // namespace rux
