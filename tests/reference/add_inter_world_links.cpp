#include <vector>

#include "events.h"

#include "selection.h"

namespace ruxref {
namespace {

// One member of world w, chosen in proportion to its degree. A draw in no
// interval, and every draw in a world without links, gives the last member.
int32_t PickEndByDegree(NetworkState& S, int32_t w) {
  const WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int64_t T = W.TotalDegree;
  if (T > 0) {
    double sum = 0.0;
    for (int32_t j = 0; j < n; ++j) {
      S.MemberProb[j] = S.Degree[W.Members[j]] / static_cast<double>(T);
      sum += S.MemberProb[j];
      S.MemberCum[j] = sum;
    }
  }
  const double u = DrawUniform();
  if (T == 0) return W.Members[n - 1];
  const int32_t k = RouletteSelect(S.MemberCum.data(), n, u, n - 1);
  return W.Members[k];
}

// Members that PickEndByDegree can return: those with links, or the last
// member of a world without links.
int64_t PickableMembers(const NetworkState& S, int32_t w) {
  const WorldRecord& W = S.WorldTable[w];
  if (W.TotalDegree == 0) return W.MemberCount() > 0 ? 1 : 0;
  int64_t pickable = 0;
  for (int32_t m : W.Members) pickable += S.Degree[m] > 0;
  return pickable;
}

// Whether worlds a and b still have a pickable pair of members without a
// link between them. Inter-world links only join members with links, so the
// pair's tally counts links among pickable members only.
bool PairIsOpen(const NetworkState& S, int32_t a, int32_t b, int64_t PickableA, int64_t PickableB) {
  return S.InterLinkTally.Pair(a, b) < PickableA * PickableB;
}

bool AnyPairIsOpen(const NetworkState& S) {
  // Counted on demand: usually the first pair looked at is open.
  std::vector<int64_t> pickable(S.WorldCount, -1);
  auto count = [&](int32_t w) {
    if (pickable[w] < 0) pickable[w] = PickableMembers(S, w);
    return pickable[w];
  };
  for (int32_t a = 0; a < S.WorldCount; ++a)
    for (int32_t b = a + 1; b < S.WorldCount; ++b)
      if (PairIsOpen(S, a, b, count(a), count(b))) return true;
  return false;
}

void RecordInterWorldLink(NetworkState& S, int32_t FirstEnd, int32_t SecondEnd) {
  const int32_t A = S.FirstLinkWorld, B = S.SecondLinkWorld;
  S.WorldTable[A].TotalDegree += 1;
  S.WorldTable[B].TotalDegree += 1;
  S.InterLinkTally.WorldTotal[A] += 1;
  S.InterLinkTally.WorldTotal[B] += 1;
  S.InterLinkTally.AddPairLink(A, B);
  AddLink(S, FirstEnd, SecondEnd);
}

}  // namespace

void AddInterWorldLinks(NetworkState& S) {
  if (S.WorldCount > 0) FillUniformShares(S.WorldWeight.data(), S.WorldCum.data(), S.WorldCount);
  if (S.WorldCount < 2) return;

  // Before every attempt: stop when no link can be made any more, keeping the
  // links made so far.
  int32_t links = 0;
  if (S.WorldCount == 2) {
    S.FirstLinkWorld = 0;
    S.SecondLinkWorld = 1;
    while (links < 2) {
      if (!PairIsOpen(S, 0, 1, PickableMembers(S, 0), PickableMembers(S, 1))) return;
      const int32_t FirstEnd = PickEndByDegree(S, 0);
      const int32_t SecondEnd = PickEndByDegree(S, 1);
      if (HasLink(S, SecondEnd, FirstEnd)) continue;
      RecordInterWorldLink(S, FirstEnd, SecondEnd);
      ++links;
    }
    return;
  }

  while (links < 2) {
    if (!AnyPairIsOpen(S)) return;
    S.FirstLinkWorld = RouletteSelect(S.WorldCum.data(), S.WorldCount, DrawUniform(), S.FirstLinkWorld);
    S.SecondLinkWorld =
        RouletteSelect(S.WorldCum.data(), S.WorldCount, DrawUniform(), S.SecondLinkWorld);
    if (S.FirstLinkWorld == S.SecondLinkWorld) continue;
    const int32_t FirstEnd = PickEndByDegree(S, S.FirstLinkWorld);
    const int32_t SecondEnd = PickEndByDegree(S, S.SecondLinkWorld);
    if (HasLink(S, SecondEnd, FirstEnd)) continue;
    RecordInterWorldLink(S, FirstEnd, SecondEnd);
    ++links;
  }
}

}  // namespace ruxref
