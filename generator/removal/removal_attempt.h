// One attempt of the link removal event: its first end drawn uniformly over
// the world's n members, its second end against degree, and the link test
// between them. Three pieces, used alike by the event (remove_internal_links),
// the sequential search (removal_search) and the team's search
// (team_removal_search):
// - AttemptScreen and ScreenAttempts rule out, from an attempt's two Seeds
//   alone, attempts that cannot remove a link;
// - LocateAttemptEnds and RemovesLink work an attempt out by the model's rules;
// - LocateAgainstDegree is the second end's choice.
// The question "is the first end linked to a member the second draw can land
// on?" is answered by the world's neighbour records (internal_neighbours.h)
// or, in worlds without records, by its neighbour lists.
#pragma once

#include <algorithm>
#include <cstdint>

#include "draws/random_stream.h"
#include "draws/uniform_shares.h"
#include "removal/internal_neighbours.h"
#include "state/network_state.h"
#include "tuning.h"

namespace rux {

// Rules out, from the two Seeds of an attempt alone, attempts that cannot
// remove a link. Draws are u = x / M with x the Seed; the tests are made on
// x in exact integer arithmetic.
struct AttemptScreen {
  explicit AttemptScreen(uint32_t n)
      : members(n),
        // The running sum of k uniform shares lies within 2^-53 * (n + 3) of
        // k / n once the roundings of 1.0 / n and of x / M are counted: a
        // first draw farther than that from every k / n locates the member
        // floor(x * n / M). In units of 1 / (M * n): n * (n + 3) * M * 2^-53,
        // below n * (n + 3) * 2^-22; twice that is kept.
        firstMargin(((uint64_t{n} * (n + 3)) >> 21) + 2),
        // The anti-degree running sums end within 2^-52 * (n + 8) of 1; a
        // second draw above that may lie in no interval.
        topSeed(kStreamModulus - static_cast<uint32_t>(((uint64_t{n} + 8) >> 19) + 2)),
        // Entry k of the anti-degree sums ends between k / (n - 1) and
        // (k + 1) / (n - 1), so with f = floor(u2 (n - 1)) the entry holding
        // u2 lies within [f - 1, f + 2] while the rounding stays below one
        // position, that is for worlds up to 2^24 members. The window tested
        // is [f - 2, f + 2] (kWindow positions from lo = f - 2): one position
        // more below than that bound needs.
        screens(n <= (1u << 24)) {}

  // False when the attempt (x1, x2) needs the exact rules. Otherwise first
  // is the position its u1 locates, and its second end lies within
  // [lo, lo + kWindow - 1]: the attempt removes a link only if first has an
  // internal neighbour there.
  bool Screened(uint32_t x1, uint32_t x2, int32_t& first, int32_t& lo) const {
    const uint64_t t1 = uint64_t{x1} * members;
    const uint64_t k1 = t1 / kStreamModulus;
    const uint64_t rest = t1 - k1 * kStreamModulus;
    first = static_cast<int32_t>(k1);
    lo = static_cast<int32_t>(uint64_t{x2} * (members - 1) / kStreamModulus) - 2;
    return screens && rest > firstMargin && rest < kStreamModulus - firstMargin && x2 < topSeed;
  }

  uint64_t members;
  uint64_t firstMargin;
  uint32_t topSeed;
  bool screens;
};

// Whether the member of W with list record x is linked to a member at
// positions lo .. lo + kWindow - 1, read from the lists (worlds without
// records).
inline bool ListedNeighbourWithin(const NetworkState& S, const WorldRecord& W, const ListRecord& x, int32_t lo) {
  const int32_t from = std::max(lo, 0), to = std::min(lo + kWindow - 1, W.MemberCount() - 1);
  for (int32_t b : LinksOf(S, x))
    for (int32_t p = from; p <= to; ++p)
      if (W.Members[p] == b) return true;
  return false;
}

// The first of count attempts (count at most kScreenBatch; attempt i's Seeds
// are seeds[2i], seeds[2i + 1]) that the screen cannot show to remove
// nothing, or count. first[i] receives the first-end position of every
// attempt before it. The whole batch is screened first and the first ends'
// records fetched ahead, since a large world's records do not fit in the
// nearest caches; then they are read in order.
inline int32_t ScreenAttempts(const NetworkState& S, const WorldRecord& W, const AttemptScreen& screen,
                              const uint32_t* seeds, int32_t count, int32_t* first) {
  const InternalNeighbours& N = W.Neighbours;
  const bool records = N.Active();
  const ListRecord* lists = W.MemberLists.data();
  int32_t lo[kScreenBatch];
  bool screened[kScreenBatch];
  for (int32_t i = 0; i < count; ++i) {
    screened[i] = screen.Screened(seeds[2 * i], seeds[2 * i + 1], first[i], lo[i]);
    if (records) __builtin_prefetch(N.Tags() + (screened[i] ? first[i] : 0));
    // A small world's search reads the first ends' list records, then their
    // lists: all records are asked for first, then all lists, so that the
    // misses of the batch overlap instead of coming one attempt at a time.
    else if (screened[i]) __builtin_prefetch(lists + first[i]);
  }
  if (!records)
    for (int32_t i = 0; i < count; ++i)
      if (screened[i]) __builtin_prefetch(S.Links.Entries(lists[first[i]]));
  for (int32_t i = 0; i < count; ++i) {
    const bool miss = screened[i] && (records ? !N.AnyWithin(first[i], lo[i])
                                              : !ListedNeighbourWithin(S, W, lists[first[i]], lo[i]));
    if (!miss) return i;
  }
  return count;
}

// Member position chosen over the shares (1 - Degree / D) / (n - 1) of world W
// (n >= 2 members, D > 0): the fewer links, the larger the share. The second
// end of a removal attempt.
int32_t LocateAgainstDegree(const WorldRecord& W, int64_t D, double u);

// The member positions an attempt's draws locate by the model's rules: u1
// over the n equal shares (share = 1.0 / n), u2 against degree over the run's
// total D; -1 where a draw lies in no interval.
struct AttemptEnds {
  int32_t First;
  int32_t Second;
};
inline AttemptEnds LocateAttemptEnds(const WorldRecord& W, int64_t D, double share, double u1, double u2) {
  return {LocateUniform(W.MemberCount(), share, u1), LocateAgainstDegree(W, D, u2)};
}

// Whether an attempt with first end a and second end b removes a link: the
// two differ and are linked.
inline bool RemovesLink(const NetworkState& S, int32_t a, int32_t b) { return a != b && HasLink(S, b, a); }
inline bool RemovesLink(const NetworkState& S, const MemberAt& a, const MemberAt& b) {
  return a.Node != b.Node && HasLink(S, b, a);
}

}  // namespace rux
