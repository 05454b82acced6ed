#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "model/sorted_rows.h"
#include <rux/rux.h>

namespace rux {

namespace {

// What only the growth reads: the worlds' sums and neighbour records, the
// world shares and the search team.
void ReleaseChoiceStructures(NetworkState& S) {
  for (WorldRecord& W : S.WorldTable) {
    W.DegreeSums = SumsAbove();
    W.Neighbours = InternalNeighbours();
  }
  std::vector<double>().swap(S.WorldCum);
  S.Team.reset();
}

// The worlds' member blocks lie scattered through the heap: without a trim
// the pages they leave stay resident under what comes next (the rows, or
// the Network's copy of the links). A small network's call is too short to
// pay for the walk of the heap.
void TrimHeap(const NetworkState& S) {
#ifdef __GLIBC__
  if (S.NetSize >= (1 << 16)) malloc_trim(0);
#else
  (void)S;
#endif
}

}  // namespace

void ReleaseGrowthStructures(NetworkState& S) {
  // Each world keeps its counts and its members' list records, which the
  // node records lead to; the ids and degrees go with the rest.
  ReleaseChoiceStructures(S);
  for (WorldRecord& W : S.WorldTable) W.Members.KeepListsOnly(W.MemberDegrees, W.MemberLists);
  TrimHeap(S);
}

ListsById TakeListsById(NetworkState& S) {
  // What only the growth read goes first, so that the block of list records
  // adds to less.
  ReleaseChoiceStructures(S);
  ListsById lists(static_cast<size_t>(S.NetSize));
  for (const WorldRecord& W : S.WorldTable)
    for (size_t k = 0; k < W.Members.size(); ++k) lists[static_cast<size_t>(W.Members[k])] = W.MemberLists[k];
  for (const auto& [node, list] : S.UnjoinedLists) lists[static_cast<size_t>(node)] = list;
  std::vector<WorldRecord>().swap(S.WorldTable);
  std::vector<std::pair<int32_t, ListRecord>>().swap(S.UnjoinedLists);
  TrimHeap(S);
  return lists;
}

std::vector<int32_t> TakeNodeWorlds(NetworkState& S) {
  std::vector<int32_t> worlds(S.Nodes.size());
  for (size_t i = 0; i < S.Nodes.size(); ++i) worlds[i] = S.Nodes[i].World;
  decltype(S.Nodes)().swap(S.Nodes);
  return worlds;
}

NetworkRows::NetworkRows(NetworkState&& state)
    : state_(std::make_unique<NetworkState>(std::move(state))), linkCount_(CountLinks(*state_)) {}
NetworkRows::NetworkRows(NetworkRows&&) noexcept = default;
NetworkRows& NetworkRows::operator=(NetworkRows&&) noexcept = default;
NetworkRows::~NetworkRows() = default;

int32_t NetworkRows::NetSize() const { return state_->NetSize; }
int32_t NetworkRows::WorldCount() const { return state_->WorldCount; }
int64_t NetworkRows::LinkCount() const { return linkCount_; }
int32_t NetworkRows::NodeWorld(int32_t node) const { return state_->Nodes[static_cast<size_t>(node)].World; }

void NetworkRows::ForEachRow(const RowVisitor& row) const {
  ForEachSortedRow(*state_, [](int32_t) {}, row);
}

}  // namespace rux
