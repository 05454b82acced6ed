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

namespace {

// Where v's entry is in UnjoinedLists, or its end.
template <typename Lists>
auto FindUnjoined(Lists& lists, int32_t v) {
  return std::find_if(lists.begin(), lists.end(), [v](const auto& entry) { return entry.first == v; });
}

// The list record v had before joining a world, taken out of UnjoinedLists
// (an empty one when v had no links yet).
ListRecord TakeUnjoinedList(NetworkState& S, int32_t v) {
  const auto it = FindUnjoined(S.UnjoinedLists, v);
  if (it == S.UnjoinedLists.end()) return ListRecord();
  const ListRecord list = it->second;
  S.UnjoinedLists.erase(it);
  return list;
}

}  // namespace

ListRecord& UnjoinedList(NetworkState& S, int32_t v) {
  const auto it = FindUnjoined(S.UnjoinedLists, v);
  if (it != S.UnjoinedLists.end()) return it->second;
  S.UnjoinedLists.emplace_back(v, ListRecord());
  return S.UnjoinedLists.back().second;
}

const ListRecord& UnjoinedList(const NetworkState& S, int32_t v) {
  static const ListRecord kNoLinks;
  const auto it = FindUnjoined(S.UnjoinedLists, v);
  return it != S.UnjoinedLists.end() ? it->second : kNoLinks;
}

bool HasLink(const NetworkState& S, const ListRecord& x, int32_t a, const ListRecord& y, int32_t b) {
  // Either end's list answers; the shorter one is read.
  const int32_t* ex = S.Links.Entries(x);
  const int32_t* ey = S.Links.Entries(y);
  const int32_t nx = static_cast<int32_t>(x.ListSize), ny = static_cast<int32_t>(y.ListSize);
  // Most tests find no link, and the link is then made: the ends of the
  // lists, where it will be appended, are asked for now.
  __builtin_prefetch(ex + nx);
  __builtin_prefetch(ey + ny);
  return nx <= ny ? ListHolds(ex, nx, b) : ListHolds(ey, ny, a);
}

void AddLink(NetworkState& S, const MemberAt& a, const MemberAt& b) {
  S.Links.Append(ListOf(S, a), b.Node);
  S.Links.Append(ListOf(S, b), a.Node);
  if (a.World == b.World && S.WorldTable[a.World].Neighbours.Active()) {
    S.WorldTable[a.World].Neighbours.AddPair(a.Position, b.Position);
  }
}

void AddLink(NetworkState& S, int32_t a, int32_t b) {
  const NodeRecord x = S.Nodes[a], y = S.Nodes[b];
  if (x.World >= 0 && y.World >= 0) return AddLink(S, MemberAt{a, x.World, x.Position}, MemberAt{b, y.World, y.Position});
  // An end outside every world: one list at a time, since the first call for
  // an unjoined node adds its record.
  S.Links.Append(ListOf(S, a), b);
  S.Links.Append(ListOf(S, b), a);
}

void RemoveLink(NetworkState& S, const MemberAt& a, const MemberAt& b) {
  S.Links.Erase(ListOf(S, a), b.Node);
  S.Links.Erase(ListOf(S, b), a.Node);
  if (a.World == b.World && S.WorldTable[a.World].Neighbours.Active()) {
    S.WorldTable[a.World].Neighbours.RemovePair(a.Position, b.Position);
  }
}

void RemoveLink(NetworkState& S, int32_t a, int32_t b) {
  const NodeRecord x = S.Nodes[a], y = S.Nodes[b];
  if (x.World >= 0 && y.World >= 0) return RemoveLink(S, MemberAt{a, x.World, x.Position}, MemberAt{b, y.World, y.Position});
  S.Links.Erase(ListOf(S, a), b);
  S.Links.Erase(ListOf(S, b), a);
}

void ChangeDegree(NetworkState& S, int32_t w, int32_t pos, int32_t delta) {
  WorldRecord& W = S.WorldTable[w];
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
  W.Members.Append(v, Degree, TakeUnjoinedList(S, v), W.MemberDegrees, W.MemberLists);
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
  // The members join first, each with its final degree, so that every link
  // is made between two members. Each node first receives its lower
  // neighbours, then its higher ones, so every list comes out in ascending
  // id order.
  const int32_t end = FirstNode + S.NpLW;
  for (int32_t a = FirstNode; a < end; ++a) AppendMember(S, w, a, S.NpLW - 1);
  for (int32_t a = FirstNode; a < end; ++a) {
    // A large world takes long to build: every link made counts as work.
    StopCheck(S, static_cast<uint32_t>(S.NpLW));
    const MemberAt x{a, w, a - FirstNode};
    for (int32_t b = a + 1; b < end; ++b) AddLink(S, x, MemberAt{b, w, b - FirstNode});
  }
  ChangeTotalDegree(S, w, static_cast<int64_t>(S.NpLW) * (S.NpLW - 1));
  ++S.WorldCount;
}

}  // namespace rux
