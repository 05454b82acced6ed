#include <utility>
#include <vector>

#include "model/events.h"
#include "draws/random_stream.h"
#include "draws/selection.h"
#include "draws/uniform_shares.h"
#include "model/look_ahead.h"

namespace rux {
namespace {

int32_t LinksInsideWorld(const NetworkState& S, int32_t v, int32_t w) {
  int32_t inside = 0;
  for (int32_t b : LinksOf(S, v)) inside += S.Nodes[b].World == w;
  return inside;
}

// Links every pair of members still without a link. Only members short of a
// link to every other member can be part of such a pair.
void CompleteWorld(NetworkState& S, int32_t w) {
  const WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  std::vector<int32_t> short_of_links;
  for (int32_t m : W.Members) {
    StopCheck(S, ListReadWork(S, m));
    if (LinksInsideWorld(S, m, w) < n - 1) short_of_links.push_back(m);
  }
  for (size_t i = 0; i < short_of_links.size(); ++i)
    for (size_t j = i + 1; j < short_of_links.size(); ++j) {
      const int32_t a = short_of_links[i], b = short_of_links[j];
      if (HasLink(S, a, b)) continue;
      ChangeTotalDegree(S, w, 2);
      AddLink(S, a, b);
      ChangeDegree(S, a, 1);
      ChangeDegree(S, b, 1);
    }
}

}  // namespace

void AddInternalLinks(NetworkState& S) {
  if (const auto draw = ChooseWorld(S)) S.CurrentDraw = *draw;
  const int32_t w = S.ChosenWorld;
  const WorldRecord& W = S.WorldTable[w];
  const int32_t n = W.MemberCount();
  const int64_t D = W.TotalDegree;
  const int64_t FreeSlots = (static_cast<int64_t>(n - 1) * n) / 2 - (D - W.InterWorldLinks) / 2;

  if (FreeSlots == 2) return CompleteWorld(S, w);
  if (FreeSlots < 2) return;

  // Both ends are drawn over the shares of the world as it was when the run
  // started: the degrees are brought up to date after the second link.
  MemberAt FirstEnd = MemberOf(S, w, n - 1), SecondEnd = FirstEnd;
  std::pair<MemberAt, MemberAt> made[2];
  int32_t links = 0;
  for (int32_t attempts = 0; links < 2; ++attempts) {
    // The link test reads a neighbour list; in a dense world, a long one.
    StopCheck(S, ListReadWork(ListOf(S, FirstEnd).ListSize));
    if (attempts > 0) AdvanceLookAhead(S);
    const int32_t first = LocateUniform(n, DrawUniform(S.Stream));
    if (first >= 0) FirstEnd = MemberOf(S, w, first);
    // A large world's neighbour records of both ends are rewritten when the
    // link is made: asked for as soon as each position is known, so that they
    // arrive during the choice and the link test instead of after them.
    const bool tracked = W.Neighbours.Active();
    if (tracked && first >= 0) W.Neighbours.Prefetch(first);
    const double u2 = DrawUniform(S.Stream);
    S.CurrentDraw = u2;
    // Without any link the degree shares are 0/0; the second end is then
    // drawn uniformly like the first.
    const int32_t second = D == 0 ? LocateUniform(n, u2) : LocateByDegree(W, D, u2);
    if (second >= 0) SecondEnd = MemberOf(S, w, second);
    if (tracked && second >= 0) W.Neighbours.Prefetch(second);
    if (FirstEnd.Position == SecondEnd.Position || HasLink(S, SecondEnd, FirstEnd)) continue;
    ChangeTotalDegree(S, w, 2);
    AddLink(S, FirstEnd, SecondEnd);
    made[links++] = {FirstEnd, SecondEnd};
  }
  for (const auto& [a, b] : made) {
    ChangeDegree(S, a, 1);
    ChangeDegree(S, b, 1);
  }
}

}  // namespace rux
