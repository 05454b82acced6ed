#include "model/events.h"
#include "draws/random_stream.h"
#include "draws/selection.h"
#include "model/look_ahead.h"

namespace rux {
namespace {

// One member of world w, chosen in proportion to its degree. A draw in no
// interval, and every draw in a world without links, gives the last member.
MemberAt PickEndByDegree(NetworkState& S, int32_t w) {
  const WorldRecord& W = S.WorldTable[w];
  const double u = DrawUniform(S.Stream);
  const int32_t last = W.MemberCount() - 1;
  if (W.TotalDegree == 0) return MemberOf(S, w, last);
  const int32_t k = LocateByDegree(W, W.TotalDegree, u);
  return MemberOf(S, w, k >= 0 ? k : last);
}

// Inter-world links only join members with links, so the links between two
// worlds never exceed the product of their pickable counts, and some pair of
// worlds has room exactly when the links fall short of the sum of products.
bool TwoWorldsHaveRoom(const NetworkState& S) {
  return S.InterWorldLinkCount < S.WorldTable[0].Pickable * S.WorldTable[1].Pickable;
}

bool SomeWorldsHaveRoom(const NetworkState& S) {
  const int64_t pairs = (S.PickableSum * S.PickableSum - S.PickableSquareSum) / 2;
  return S.InterWorldLinkCount < pairs;
}

void RecordInterWorldLink(NetworkState& S, const MemberAt& FirstEnd, const MemberAt& SecondEnd) {
  for (int32_t w : {S.FirstLinkWorld, S.SecondLinkWorld}) {
    ChangeTotalDegree(S, w, 1);
    ++S.WorldTable[w].InterWorldLinks;
  }
  ++S.InterWorldLinkCount;
  AddLink(S, FirstEnd, SecondEnd);
  ChangeDegree(S, FirstEnd, 1);
  ChangeDegree(S, SecondEnd, 1);
}

}  // namespace

void AddInterWorldLinks(NetworkState& S) {
  if (S.WorldCount < 2) return;
  // Before every attempt: stop when no link can be made any more, keeping the
  // links made so far. Each link is seen by the weights of the next attempt.
  int32_t links = 0;
  if (S.WorldCount == 2) {
    S.FirstLinkWorld = 0;
    S.SecondLinkWorld = 1;
    while (links < 2 && TwoWorldsHaveRoom(S)) {
      StopCheck(S);
      const MemberAt FirstEnd = PickEndByDegree(S, 0);
      const MemberAt SecondEnd = PickEndByDegree(S, 1);
      if (HasLink(S, SecondEnd, FirstEnd)) continue;
      RecordInterWorldLink(S, FirstEnd, SecondEnd);
      ++links;
    }
    return;
  }
  // While the attempts take the draws the look-ahead planned for them, it has
  // asked for their worlds' records already; an attempt that finds its pair
  // linked takes other draws than planned from the next attempt on.
  bool planned = S.Ahead != nullptr && S.Ahead->Planned(AddInterWorldLinks);
  // A table of a few worlds stays in the cache: nothing to ask for ahead.
  const bool fewWorlds = S.WorldCount <= kCachedWorlds;
  for (int32_t attempts = 0; links < 2 && SomeWorldsHaveRoom(S); ++attempts) {
    StopCheck(S);
    // Between attempts, which wait on memory, the look-ahead runs a stage.
    if (attempts > 0) AdvanceLookAhead(S);
    // The stream does not depend on the network: the worlds of the next
    // attempt are those of the draws after this attempt's four, if this one
    // draws two worlds. Their records are asked for now, so that they arrive
    // while this attempt works.
    if (!planned && !fewWorlds) {
      StreamState ahead = S.Stream;
      uint32_t seeds[8];
      FillSeeds(ahead, seeds, 8);
      for (int i : {4, 5}) __builtin_prefetch(&S.WorldTable[LocateWorld(S, seeds[i] / 2147483647.0, 0)]);
    }
    S.FirstLinkWorld = LocateWorld(S, DrawUniform(S.Stream), S.FirstLinkWorld);
    S.SecondLinkWorld = LocateWorld(S, DrawUniform(S.Stream), S.SecondLinkWorld);
    if (S.FirstLinkWorld == S.SecondLinkWorld) continue;
    // Both worlds' trees are asked for before either is read, so that their
    // cache misses overlap.
    for (int32_t w : {S.FirstLinkWorld, S.SecondLinkWorld}) PrefetchWorld(S.WorldTable[w]);
    const MemberAt FirstEnd = PickEndByDegree(S, S.FirstLinkWorld);
    // Its list record is read by the link test, after the second end is chosen.
    __builtin_prefetch(&ListOf(S, FirstEnd));
    const MemberAt SecondEnd = PickEndByDegree(S, S.SecondLinkWorld);
    if (HasLink(S, SecondEnd, FirstEnd)) {
      planned = false;
      continue;
    }
    RecordInterWorldLink(S, FirstEnd, SecondEnd);
    ++links;
  }
}

}  // namespace rux
