// The in-memory network of one GenerateNetwork call and its primitives.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "draws/draw_buffer.h"
#include "draws/sum_tree.h"
#include "removal/internal_neighbours.h"
#include "state/link_store.h"
#include "state/member_array.h"
#include "tuning.h"
#include <rux/rux.h>

namespace rux {

struct TeamSearch;
class LookAhead;

// The fields every choice in the world reads come first, in one cache line:
// the total, the linked members, where the members, their degrees and their
// list records are, and the inter-world counts.
struct alignas(64) WorldRecord {
  // Sum of the members' degrees, inter-world links included; a stored counter
  // that every event keeps up to date.
  int64_t TotalDegree = 0;
  int32_t LinkedMembers = 0;  // members with a positive Degree
  // Members in joining order, and their Degree in the same order: a small
  // world answers a degree-weighted choice by one pass over this contiguous
  // array, where a tree descent would wait on one cache miss per level.
  // The members' list records, in the same order, so that a choice that
  // gives a position reads the chosen member's list record at once, without
  // its record by id. All three grow together in Members' block
  // (state/member_array.h). The list records stay when the rest is released
  // (ReleaseGrowthStructures).
  MemberArray Members;
  MemberColumn<int32_t> MemberDegrees;
  MemberColumn<ListRecord> MemberLists;
  int64_t InterWorldLinks = 0;  // inter-world links with an end in this world
  int64_t Pickable = 0;         // members an inter-world link end can be drawn from
  // The sums above MemberDegrees in a tree of prefix sums of the members'
  // Degree in joining order; they answer degree-weighted choices without a
  // scan. Only worlds of more than kScanMembers members keep them (built
  // when the world grows past that size); smaller ones scan MemberDegrees.
  SumsAbove DegreeSums;
  // The internal links by member position, for the removal search in a
  // large world.
  InternalNeighbours Neighbours;

  int32_t MemberCount() const { return static_cast<int32_t>(Members.size()); }
};
static_assert(sizeof(WorldRecord) <= 192, "three cache lines per world");

// Units of work between two polls of the caller's StopQuery: an attempt in a
// long search counts 1, a growth iteration 16.
constexpr uint32_t kPollInterval = 1u << 16;

// The node record by id: where the node is in its world (-1 for both before
// it joins one). A member's list record is its world's MemberLists[Position].
struct NodeRecord {
  int32_t World = -1;
  int32_t Position = -1;
};
static_assert(sizeof(NodeRecord) == 8, "eight node records per cache line");

// Where a chosen member is: its id, its world and its position there, so that
// the events reach its list record and degree without its record by id.
struct MemberAt {
  int32_t Node;
  int32_t World;
  int32_t Position;
};

struct NetworkState {
  int32_t NetSize = 0;
  int32_t NLWs = 0;
  int32_t NpLW = 0;

  // Per node, indexed by node id (NetSize entries), one record each; the
  // lists in Links always hold the links. A node's degree (DegreeOf) is the
  // one its world's sums hold: an event whose shares stay fixed while it
  // runs brings it up to date when it ends.
  // In huge pages where the system gives them (state/large_blocks.h).
  std::vector<NodeRecord, LargeBlockAllocator<NodeRecord>> Nodes;
  LinkStore Links;

  std::vector<WorldRecord> WorldTable;
  // The lists of nodes that have links before they join a world (the new
  // node of AddNode, between its links and its joining): a few at most.
  std::vector<std::pair<int32_t, ListRecord>> UnjoinedLists;
  int32_t NodeCount = 0;
  int32_t WorldCount = 0;

  // Running sums of the equal world shares, rebuilt when a world is added.
  std::vector<double> WorldCum;

  // Inter-world links in all, and over the worlds the sum of Pickable and of
  // its square: a pair of worlds still has room for a link exactly when the
  // links fall short of the pickable pairs.
  int64_t InterWorldLinkCount = 0;
  int64_t PickableSum = 0;
  int64_t PickableSquareSum = 0;

  // The stream this call draws from: a copy of the caller's, handed back
  // only when the call succeeds.
  StreamState Stream = LoadStreamState;
  // The removal search's Seeds made ahead of Stream (draws/draw_buffer.h).
  DrawBuffer SearchDraws;
  // Threads the long searches may use, and the team that runs them, started
  // by the first search long enough to need it (team_removal_search.h):
  // a search goes to the team in worlds from TeamMinMembers members, once
  // its first TeamPrelude attempts were all misses (tests change both).
  // TeamSearches counts the searches that did, TeamSearchesAhead those of
  // them that began on draws the team had made ahead.
  int Threads = 1;
  std::shared_ptr<TeamSearch> Team;
  int32_t TeamMinMembers = kTeamMinMembers;
  int32_t TeamPrelude = kTeamPrelude;
  uint64_t TeamSearches = 0;
  uint64_t TeamSearchesAhead = 0;
  // Polls the caller's StopQuery now and then (see StopCheck).
  const StopQuery* StopRequested = nullptr;
  uint32_t PollCountdown = 0;

  // The look-ahead of the growth iterations, when the call uses one
  // (model/look_ahead.h): it only prefetches. At the end of the call, the
  // events of the growth iterations it saw and those that took the draws it
  // had planned.
  LookAhead* Ahead = nullptr;
  uint64_t LookAheadEvents = 0;
  uint64_t LookAheadEventsAsPlanned = 0;

  // Choice variables that live for one call.
  double CurrentDraw = 0.0;
  int32_t ChosenWorld = 0;
  int32_t LastTarget = 0;
  int32_t FirstLinkWorld = 0;
  int32_t SecondLinkWorld = 1;
};

// Throws Interrupted when the caller's StopQuery asks for a stop. Cheap
// enough for the hottest loops: the query itself runs once every `every`
// calls, and never when the caller gave none.
inline void StopCheck(NetworkState& S, uint32_t every = 1) {
  if (S.StopRequested == nullptr) return;
  if (S.PollCountdown > every) {
    S.PollCountdown -= every;
    return;
  }
  S.PollCountdown = kPollInterval;
  if ((*S.StopRequested)()) throw Interrupted();
}

// The list record of node v. A node outside every world has one only while
// it has links before joining (UnjoinedLists); the first call for it adds it.
ListRecord& UnjoinedList(NetworkState& S, int32_t v);
const ListRecord& UnjoinedList(const NetworkState& S, int32_t v);
inline ListRecord& ListOf(NetworkState& S, int32_t v) {
  const NodeRecord& x = S.Nodes[v];
  return x.World >= 0 ? S.WorldTable[x.World].MemberLists[x.Position] : UnjoinedList(S, v);
}
inline const ListRecord& ListOf(const NetworkState& S, int32_t v) {
  const NodeRecord& x = S.Nodes[v];
  return x.World >= 0 ? S.WorldTable[x.World].MemberLists[x.Position] : UnjoinedList(S, v);
}
inline ListRecord& ListOf(NetworkState& S, const MemberAt& m) { return S.WorldTable[m.World].MemberLists[m.Position]; }
inline const ListRecord& ListOf(const NetworkState& S, const MemberAt& m) {
  return S.WorldTable[m.World].MemberLists[m.Position];
}
// Member k of world w.
inline MemberAt MemberOf(const NetworkState& S, int32_t w, int32_t k) { return {S.WorldTable[w].Members[k], w, k}; }

// The work of reading a neighbour list of count entries, in StopCheck's
// units: long lists make an attempt that reads one count for more.
inline uint32_t ListReadWork(uint32_t count) {
  const size_t scaled = static_cast<size_t>(count) / 16;
  return 1 + static_cast<uint32_t>(scaled < kPollInterval ? scaled : kPollInterval);
}
inline uint32_t ListReadWork(const NetworkState& S, int32_t v) { return ListReadWork(ListOf(S, v).ListSize); }

// Asks for what a degree-weighted choice in world W reads, ahead of it: a
// small world's degrees and members, the upper levels of a larger one's tree.
inline void PrefetchWorld(const WorldRecord& W) {
  if (W.MemberCount() <= kScanMembers) {
    for (size_t i = 0; i < W.Members.size(); i += 16) {
      __builtin_prefetch(W.MemberDegrees.data() + i);
      __builtin_prefetch(W.Members.data() + i);
    }
    return;
  }
  W.DegreeSums.Prefetch();
}

// A node's neighbour list, in the order the links were made.
struct ListView {
  const int32_t* Entries;
  int32_t Count;
  const int32_t* begin() const { return Entries; }
  const int32_t* end() const { return Entries + Count; }
  size_t size() const { return static_cast<size_t>(Count); }
  int32_t operator[](size_t i) const { return Entries[i]; }
  std::vector<int32_t> ToVector() const { return {begin(), end()}; }
};

inline ListView LinksOf(const NetworkState& S, const ListRecord& x) {
  return {S.Links.Entries(x), static_cast<int32_t>(x.ListSize)};
}
inline ListView LinksOf(const NetworkState& S, int32_t v) { return LinksOf(S, ListOf(S, v)); }

// The degree of node v as its world's sums hold it; 0 before v joins a
// world. Valid while the worlds are (until ReleaseGrowthStructures).
inline int32_t DegreeOf(const NetworkState& S, int32_t v) {
  const NodeRecord& x = S.Nodes[v];
  return x.World < 0 ? 0 : S.WorldTable[x.World].MemberDegrees[x.Position];
}

// Creates the empty state of a call: NetSize nodes without links, no worlds.
NetworkState CreateNetworkState(int32_t NetSize, int32_t NLWs, int32_t NpLW);

// Whether a (list record x) and b (list record y) are linked.
bool HasLink(const NetworkState& S, const ListRecord& x, int32_t a, const ListRecord& y, int32_t b);
inline bool HasLink(const NetworkState& S, int32_t a, int32_t b) {
  return HasLink(S, ListOf(S, a), a, ListOf(S, b), b);
}
inline bool HasLink(const NetworkState& S, const MemberAt& a, const MemberAt& b) {
  return HasLink(S, ListOf(S, a), a.Node, ListOf(S, b), b.Node);
}
// Appends b to a's list only (the other end is the caller's affair).
inline void AppendListEntry(NetworkState& S, int32_t a, int32_t b) { S.Links.Append(ListOf(S, a), b); }
// AddLink and RemoveLink change the lists (and, for a link inside a world,
// the world's Neighbours) only; ChangeDegree then brings the degree and the
// world's sums up to date.
void AddLink(NetworkState& S, int32_t a, int32_t b);
void AddLink(NetworkState& S, const MemberAt& a, const MemberAt& b);
void RemoveLink(NetworkState& S, int32_t a, int32_t b);
void RemoveLink(NetworkState& S, const MemberAt& a, const MemberAt& b);
void ChangeDegree(NetworkState& S, int32_t w, int32_t position, int32_t delta);
inline void ChangeDegree(NetworkState& S, const MemberAt& m, int32_t delta) {
  ChangeDegree(S, m.World, m.Position, delta);
}
inline void ChangeDegree(NetworkState& S, int32_t v, int32_t delta) {
  ChangeDegree(S, S.Nodes[v].World, S.Nodes[v].Position, delta);
}
void ChangeTotalDegree(NetworkState& S, int32_t w, int64_t delta);
// From now on world w keeps its Neighbours (built from the lists now).
void TrackInternalNeighbours(NetworkState& S, int32_t w);
// Appends v, with degree Degree (the length of its list, unless the running
// event brings it up to date later), as the last member of world w; the list
// it had before joining goes with it.
void AppendMember(NetworkState& S, int32_t w, int32_t v, int32_t Degree);
// Adds world number WorldCount, a complete graph on NpLW new nodes starting
// at FirstNode, with TotalDegree NpLW * (NpLW - 1). The world shares are the
// caller's to rebuild.
void AddCompleteWorld(NetworkState& S, int32_t FirstNode);

}  // namespace rux
