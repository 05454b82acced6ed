#include "state/network_state.h"

#include <algorithm>

namespace rux {
namespace {

// Brings the world's pickable count, and the sums over all worlds, up to date.
void UpdatePickable(NetworkState& S, int32_t w) {
  WorldRecord& W = S.WorldTable[w];
  const int64_t now = W.TotalDegree > 0 ? W.LinkedMembers : (W.MemberCount() > 0 ? 1 : 0);
  S.PickableSum += now - W.Pickable;
  S.PickableSquareSum += now * now - W.Pickable * W.Pickable;
  W.Pickable = now;
}

}  // namespace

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
  S.MemberPosition.assign(n, -1);
  S.InterDegree.assign(n, 0);
  S.WorldTable.reserve(static_cast<size_t>(NLWs));
  return S;
}

bool HasLink(const NetworkState& S, int32_t a, int32_t b) {
  // Either end's list answers; the shorter one is read.
  const auto& la = S.AdjList[a];
  const auto& lb = S.AdjList[b];
  if (la.size() <= lb.size()) return std::find(la.begin(), la.end(), b) != la.end();
  return std::find(lb.begin(), lb.end(), a) != lb.end();
}

void AddLink(NetworkState& S, int32_t a, int32_t b) {
  S.AdjList[a].push_back(b);
  S.AdjList[b].push_back(a);
  const int32_t w = S.NodeWorld[a];
  if (w >= 0 && w == S.NodeWorld[b] && S.WorldTable[w].Neighbours.Active()) {
    InternalNeighbours& N = S.WorldTable[w].Neighbours;
    N.Add(S.MemberPosition[a], S.MemberPosition[b]);
    N.Add(S.MemberPosition[b], S.MemberPosition[a]);
  }
}

void RemoveLink(NetworkState& S, int32_t a, int32_t b) {
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    auto& list = S.AdjList[x];
    list.erase(std::find(list.begin(), list.end(), y));
    if (list.empty()) std::vector<int32_t>().swap(list);
  }
  const int32_t w = S.NodeWorld[a];
  if (w >= 0 && w == S.NodeWorld[b] && S.WorldTable[w].Neighbours.Active()) {
    InternalNeighbours& N = S.WorldTable[w].Neighbours;
    N.Remove(S.MemberPosition[a], S.MemberPosition[b]);
    N.Remove(S.MemberPosition[b], S.MemberPosition[a]);
  }
}

void ChangeDegree(NetworkState& S, int32_t v, int32_t delta) {
  const int32_t before = S.Degree[v];
  S.Degree[v] += delta;
  const int32_t w = S.NodeWorld[v];
  if (w < 0) return;  // a new node joins its world with its degree
  WorldRecord& W = S.WorldTable[w];
  const int32_t pos = S.MemberPosition[v];
  W.MemberDegrees[pos] += delta;
  if (W.MemberCount() > kScanMembers) {
    W.DegreeSums.Add(pos, delta);
    W.PositionDegreeSums.Add(pos, static_cast<int64_t>(pos) * delta);
  }
  W.LinkedMembers += (S.Degree[v] > 0) - (before > 0);
  UpdatePickable(S, w);
}

void ChangeTotalDegree(NetworkState& S, int32_t w, int64_t delta) {
  S.WorldTable[w].TotalDegree += delta;
  UpdatePickable(S, w);
}

void AppendMember(NetworkState& S, int32_t w, int32_t v) {
  WorldRecord& W = S.WorldTable[w];
  const int32_t pos = W.MemberCount();
  W.Members.push_back(v);
  W.MemberDegrees.push_back(S.Degree[v]);
  if (W.MemberCount() > kScanMembers)
    // The first member past the scanned size brings in the trees of all.
    for (int32_t p = W.DegreeSums.Size(); p <= pos; ++p) {
      W.DegreeSums.PushBack(W.MemberDegrees[p]);
      W.PositionDegreeSums.PushBack(static_cast<int64_t>(p) * W.MemberDegrees[p]);
    }
  W.LinkedMembers += S.Degree[v] > 0;
  S.NodeWorld[v] = w;
  S.MemberPosition[v] = pos;
  if (W.Neighbours.Active()) {
    // Links made before v joined enter its world's Neighbours now.
    W.Neighbours.AppendMember();
    for (int32_t b : S.AdjList[v])
      if (S.NodeWorld[b] == w) {
        W.Neighbours.Add(pos, S.MemberPosition[b]);
        W.Neighbours.Add(S.MemberPosition[b], pos);
      }
  }
  UpdatePickable(S, w);
}

void TrackInternalNeighbours(NetworkState& S, int32_t w) {
  WorldRecord& W = S.WorldTable[w];
  if (W.Neighbours.Active()) return;
  W.Neighbours.Activate(W.MemberCount());
  for (int32_t p = 0; p < W.MemberCount(); ++p) {
    StopCheck(S, ListReadWork(S, W.Members[p]));
    for (int32_t b : S.AdjList[W.Members[p]])
      if (S.NodeWorld[b] == w) W.Neighbours.Add(p, S.MemberPosition[b]);
  }
}

void AddCompleteWorld(NetworkState& S, int32_t FirstNode) {
  const int32_t w = S.WorldCount;
  S.WorldTable.emplace_back();
  // Each node first receives its lower neighbours, then its higher ones, so
  // every list comes out in ascending id order.
  const int32_t end = FirstNode + S.NpLW;
  for (int32_t a = FirstNode; a < end; ++a) {
    // A large world takes long to build: every link made counts as work.
    StopCheck(S, static_cast<uint32_t>(S.NpLW));
    S.AdjList[a].reserve(static_cast<size_t>(S.NpLW - 1));
    for (int32_t b = a + 1; b < end; ++b) AddLink(S, a, b);
    S.Degree[a] = S.NpLW - 1;
    AppendMember(S, w, a);
  }
  ChangeTotalDegree(S, w, static_cast<int64_t>(S.NpLW) * (S.NpLW - 1));
  ++S.WorldCount;
}

}  // namespace rux
