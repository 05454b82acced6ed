#include "network_state.h"

#include <algorithm>

namespace ruxref {
namespace {

uint64_t PairKey(int32_t a, int32_t b) {
  const uint32_t lo = static_cast<uint32_t>(std::min(a, b));
  const uint32_t hi = static_cast<uint32_t>(std::max(a, b));
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

}  // namespace

int64_t InterLinkTallyTable::Pair(int32_t a, int32_t b) const {
  const auto it = PairLinks.find(PairKey(a, b));
  return it == PairLinks.end() ? 0 : it->second;
}

void InterLinkTallyTable::AddPairLink(int32_t a, int32_t b) { ++PairLinks[PairKey(a, b)]; }

NetworkState CreateNetworkState(int32_t NetSize, int32_t NLWs, int32_t NpLW) {
  NetworkState S;
  S.NetSize = NetSize;
  S.NLWs = NLWs;
  S.NpLW = NpLW;
  const size_t n = static_cast<size_t>(NetSize);
  S.Degree.assign(n, 0);
  S.AdjList.resize(n);
  S.PickFlag.assign(n, 0);
  S.NodeWorld.assign(n, -1);
  S.WorldTable.resize(static_cast<size_t>(NLWs));
  S.InterLinkTally.WorldTotal.assign(static_cast<size_t>(NLWs), 0);
  for (auto* scratch : {&S.WorldWeight, &S.WorldCum, &S.MemberProb, &S.MemberCum, &S.RepairProb,
                        &S.RepairCum})
    scratch->assign(n, 0.0);
  return S;
}

bool HasLink(const NetworkState& S, int32_t a, int32_t b) {
  const auto& list = S.AdjList[a];
  return std::find(list.begin(), list.end(), b) != list.end();
}

void AddLink(NetworkState& S, int32_t a, int32_t b) {
  ++S.Degree[a];
  ++S.Degree[b];
  S.AdjList[a].push_back(b);
  S.AdjList[b].push_back(a);
}

void RemoveLink(NetworkState& S, int32_t a, int32_t b) {
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    auto& list = S.AdjList[x];
    list.erase(std::find(list.begin(), list.end(), y));
    --S.Degree[x];
    // A node without links keeps no list storage.
    if (list.empty()) std::vector<int32_t>().swap(list);
  }
}

void AppendMember(NetworkState& S, int32_t W, int32_t v) {
  S.WorldTable[W].Members.push_back(v);
  S.NodeWorld[v] = W;
}

void BuildCompleteWorld(NetworkState& S, int32_t W, int32_t FirstNode) {
  // Each node first receives its lower neighbours (from their passes), then
  // its higher ones, so every list comes out in ascending id order.
  const int32_t end = FirstNode + S.NpLW;
  for (int32_t a = FirstNode; a < end; ++a) {
    S.AdjList[a].reserve(static_cast<size_t>(S.NpLW - 1));
    for (int32_t b = a + 1; b < end; ++b) AddLink(S, a, b);
    AppendMember(S, W, a);
  }
  S.WorldTable[W].TotalDegree =
      static_cast<int64_t>(S.NpLW) * (S.NpLW - 1);
}

}  // namespace ruxref
