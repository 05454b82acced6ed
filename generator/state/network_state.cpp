#include "state/network_state.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rux {
namespace {

// Whether value is among the count entries: the list of a hub runs to
// hundreds of entries, compared 16 at a time.
bool ListHolds(const int32_t* entries, int32_t count, int32_t value) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  for (; i + 16 <= count; i += 16) {
    const __m128i* at = reinterpret_cast<const __m128i*>(entries + i);
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(at), wanted);
    const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(at + 1), wanted);
    const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(at + 2), wanted);
    const __m128i d = _mm_cmpeq_epi32(_mm_loadu_si128(at + 3), wanted);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) return true;
  }
#endif
  for (; i < count; ++i)
    if (entries[i] == value) return true;
  return false;
}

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
  S.Nodes.resize(n);
  S.WorldTable.reserve(static_cast<size_t>(NLWs));
  return S;
}

bool HasLink(const NetworkState& S, int32_t a, int32_t b) {
  // Either end's list answers; the shorter one is read.
  const NodeRecord& x = S.Nodes[a];
  const NodeRecord& y = S.Nodes[b];
  const int32_t* ex = S.Links.Entries(x);
  const int32_t* ey = S.Links.Entries(y);
  const int32_t nx = static_cast<int32_t>(x.ListSize), ny = static_cast<int32_t>(y.ListSize);
  // Most tests find no link, and the link is then made: the ends of the
  // lists, where it will be appended, are asked for now.
  __builtin_prefetch(ex + nx);
  __builtin_prefetch(ey + ny);
  return nx <= ny ? ListHolds(ex, nx, b) : ListHolds(ey, ny, a);
}

void AddLink(NetworkState& S, int32_t a, int32_t b) {
  NodeRecord& x = S.Nodes[a];
  NodeRecord& y = S.Nodes[b];
  S.Links.Append(x, b);
  S.Links.Append(y, a);
  const int32_t w = x.World;
  if (w >= 0 && w == y.World && S.WorldTable[w].Neighbours.Active()) {
    S.WorldTable[w].Neighbours.AddPair(x.Position, y.Position);
  }
}

void RemoveLink(NetworkState& S, int32_t a, int32_t b) {
  NodeRecord& x = S.Nodes[a];
  NodeRecord& y = S.Nodes[b];
  S.Links.Erase(x, b);
  S.Links.Erase(y, a);
  const int32_t w = x.World;
  if (w >= 0 && w == y.World && S.WorldTable[w].Neighbours.Active()) {
    S.WorldTable[w].Neighbours.RemovePair(x.Position, y.Position);
  }
}

void ChangeDegree(NetworkState& S, int32_t v, int32_t delta) {
  const NodeRecord& x = S.Nodes[v];
  const int32_t w = x.World;
  WorldRecord& W = S.WorldTable[w];
  const int32_t pos = x.Position;
  const int32_t before = W.MemberDegrees[pos];
  const int32_t after = before + delta;
  W.MemberDegrees[pos] = after;
  if (W.MemberCount() > kScanMembers) W.DegreeSums.Add(pos, delta);
  W.LinkedMembers += (after > 0) - (before > 0);
  UpdatePickable(S, w);
}

void ChangeTotalDegree(NetworkState& S, int32_t w, int64_t delta) {
  S.WorldTable[w].TotalDegree += delta;
  UpdatePickable(S, w);
}

void AppendMember(NetworkState& S, int32_t w, int32_t v, int32_t Degree) {
  WorldRecord& W = S.WorldTable[w];
  NodeRecord& x = S.Nodes[v];
  const int32_t pos = W.MemberCount();
  AppendToArray(W.Members, v);
  AppendToArray(W.MemberDegrees, Degree);
  if (W.MemberCount() > kScanMembers)
    // The first member past the scanned size brings in the trees of all.
    while (W.DegreeSums.Size() <= pos) W.DegreeSums.PushBack(W.MemberDegrees.data());
  W.LinkedMembers += Degree > 0;
  x.World = w;
  x.Position = pos;
  if (W.Neighbours.Active()) {
    // Links made before v joined enter its world's Neighbours now.
    W.Neighbours.AppendMember();
    for (int32_t b : LinksOf(S, v))
      if (S.Nodes[b].World == w) W.Neighbours.AddPair(pos, S.Nodes[b].Position);
  }
  UpdatePickable(S, w);
}

void TrackInternalNeighbours(NetworkState& S, int32_t w) {
  WorldRecord& W = S.WorldTable[w];
  if (W.Neighbours.Active()) return;
  W.Neighbours.Activate(W.MemberCount());
  for (int32_t p = 0; p < W.MemberCount(); ++p) {
    StopCheck(S, ListReadWork(S, W.Members[p]));
    for (int32_t b : LinksOf(S, W.Members[p]))
      if (S.Nodes[b].World == w) W.Neighbours.Add(p, S.Nodes[b].Position);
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
    for (int32_t b = a + 1; b < end; ++b) AddLink(S, a, b);
    AppendMember(S, w, a, S.NpLW - 1);
  }
  ChangeTotalDegree(S, w, static_cast<int64_t>(S.NpLW) * (S.NpLW - 1));
  ++S.WorldCount;
}

}  // namespace rux
