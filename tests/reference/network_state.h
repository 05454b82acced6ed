// The in-memory network of one reference-model call and its primitives.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "reference.h"

namespace ruxref {

struct WorldRecord {
  // Sum of the members' degrees, inter-world links included; a stored counter
  // that every event keeps up to date.
  int64_t TotalDegree = 0;
  // Members in joining order.
  std::vector<int32_t> Members;

  int32_t MemberCount() const { return static_cast<int32_t>(Members.size()); }
};

// Links between worlds: for every world the number of its inter-world links,
// and for every pair of worlds the links between them. Pairs are kept in a map
// so that added worlds need no table resize and many worlds cost no W x W table.
struct InterLinkTallyTable {
  std::vector<int64_t> WorldTotal;
  std::unordered_map<uint64_t, int64_t> PairLinks;

  int64_t Pair(int32_t a, int32_t b) const;
  void AddPairLink(int32_t a, int32_t b);
};

struct NetworkState {
  int32_t NetSize = 0;
  int32_t NLWs = 0;
  int32_t NpLW = 0;

  // Per node, indexed by node id (NetSize entries).
  std::vector<int32_t> Degree;
  std::vector<std::vector<int32_t>> AdjList;
  std::vector<int32_t> PickFlag;
  std::vector<int32_t> NodeWorld;  // world of every created node

  std::vector<WorldRecord> WorldTable;
  InterLinkTallyTable InterLinkTally;
  int32_t NodeCount = 0;
  int32_t WorldCount = 0;

  // Scratch for the roulette choices; rebuilt by every use.
  std::vector<double> WorldWeight, WorldCum, MemberProb, MemberCum, RepairProb, RepairCum;

  // Choice variables that live for one call.
  double CurrentDraw = 0.0;
  int32_t ChosenWorld = 0;
  int32_t LastTarget = 0;
  int32_t FirstLinkWorld = 0;
  int32_t SecondLinkWorld = 1;
};

// Creates the empty state of a call: NetSize nodes without links, NLWs empty
// world records, no tally.
NetworkState CreateNetworkState(int32_t NetSize, int32_t NLWs, int32_t NpLW);

bool HasLink(const NetworkState& S, int32_t a, int32_t b);
void AddLink(NetworkState& S, int32_t a, int32_t b);
void RemoveLink(NetworkState& S, int32_t a, int32_t b);
void AppendMember(NetworkState& S, int32_t W, int32_t v);

// Makes world W a complete graph on NpLW new nodes starting at FirstNode,
// with TotalDegree NpLW * (NpLW - 1). Used by the seeding and the new-world event.
void BuildCompleteWorld(NetworkState& S, int32_t W, int32_t FirstNode);

}  // namespace ruxref
