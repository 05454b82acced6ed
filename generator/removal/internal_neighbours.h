// The internal links of one world by member position. It answers the
// question of a removal attempt: "has the first end an internal neighbour
// among the few positions the second draw can land on?" A world's records
// are one cache line per member, in member order, so a search over a large
// world reads one line per attempt instead of chasing node-indexed lists;
// beside them, half a line of tags per member answers nearly every attempt
// alone.
// Only large worlds keep them (see TrackInternalNeighbours): in a small
// world the search is short and the lists answer it as well.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "state/large_blocks.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rux {

// Up to kSlots internal neighbour positions of one member (about 96% of the
// members of a grown world have at most 16 internal links); empty slots hold
// kEmptySlot, far below every position, so a test "slot in [lo, hi]" made
// with unsigned differences is false for them.
constexpr int kSlots = 16;
struct alignas(64) NeighbourRecord {
  int32_t Slot[kSlots];
};

constexpr int32_t kEmptySlot = INT32_MIN;
constexpr int32_t kOverflowBase = INT32_MIN + 1;

// The positions a removal attempt's second end can lie at.
constexpr int32_t kWindow = 5;

// Whether a slot of r holds a position in [lo, lo + kWindow - 1].
inline bool AnySlotWithin(const NeighbourRecord& r, int32_t lo) {
#if defined(__SSE2__)
  // Unsigned slot - lo < kWindow, as a signed comparison of biased values.
  const __m128i bias = _mm_set1_epi32(INT32_MIN);
  const __m128i low = _mm_set1_epi32(lo);
  const __m128i limit = _mm_set1_epi32(INT32_MIN + kWindow);
  __m128i any = _mm_setzero_si128();
  for (int k = 0; k < kSlots; k += 4) {
    const __m128i slots = _mm_load_si128(reinterpret_cast<const __m128i*>(r.Slot + k));
    any = _mm_or_si128(any, _mm_cmplt_epi32(_mm_xor_si128(_mm_sub_epi32(slots, low), bias), limit));
  }
  return _mm_movemask_epi8(any) != 0;
#else
  bool any = false;
  for (int k = 0; k < kSlots; ++k)
    any |= static_cast<uint32_t>(r.Slot[k]) - static_cast<uint32_t>(lo) < static_cast<uint32_t>(kWindow);
  return any;
#endif
}

// The first test of the window question, in half a cache line per member, so
// that a large world's search keeps twice as many members in the nearest
// caches: the low 16 bits of up to kTags internal neighbour positions, and a
// last entry that is kTagsComplete when those are all of the member's
// neighbours, or kTagsPartial when the full record must be read. A window
// holding a neighbour always holds one whose low bits match (the window's
// positions differ by less than 2^16), so a member whose tags match no
// position of the window has no neighbour in it; a match may be a position
// with other high bits, and the full record then decides. Unused tags repeat
// a neighbour's, which matches no new window, or hold kNoTag when the member
// has no neighbours. A member with more neighbours (partial tags) keeps a
// map of kTagBuckets bits in its tags instead, one per run of positions as
// the side list's map does, so that most of its windows are ruled out
// without its full record.
constexpr int kTags = 15;
constexpr int32_t kTagBuckets = 16 * kTags;
constexpr uint16_t kTagsComplete = 0xFFFF, kTagsPartial = 0, kNoTag = 0x8000;
struct alignas(32) NeighbourTags {
  uint16_t Tag[kTags + 1];
};

// Whether the tags leave open a neighbour in [lo, lo + kWindow - 1]: some tag
// t has (t - lo) mod 2^16 < kWindow, or the tags are partial.
inline bool TagsMayHold(const NeighbourTags& t, int32_t lo) {
#if defined(__SSE2__)
  // Each tag's distance above lo, lowered by kWindow - 1 with saturation: zero
  // for a tag in the window. The last entry's distance is taken from 0 and
  // lowered by 0: zero for partial tags.
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_set1_epi16(static_cast<int16_t>(lo));
  const __m128i spread = _mm_set1_epi16(kWindow - 1);
  const __m128i last = _mm_set_epi16(-1, 0, 0, 0, 0, 0, 0, 0);
  const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(t.Tag));
  const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(t.Tag + 8));
  const __m128i inA = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(a, low), spread), zero);
  const __m128i inB = _mm_cmpeq_epi16(
      _mm_subs_epu16(_mm_sub_epi16(b, _mm_andnot_si128(last, low)), _mm_andnot_si128(last, spread)), zero);
  return _mm_movemask_epi8(_mm_or_si128(inA, inB)) != 0;
#else
  if (t.Tag[kTags] == kTagsPartial) return true;
  bool any = false;
  for (int k = 0; k < kTags; ++k)
    any |= static_cast<uint16_t>(t.Tag[k] - static_cast<uint16_t>(lo)) < kWindow;
  return any;
#endif
}

// Whether partial tags' map leaves open a neighbour in [lo, lo + kWindow - 1],
// with 2^shift positions per bit.
inline bool TagMapMayHold(const NeighbourTags& t, int32_t shift, int32_t lo) {
  const int32_t hi = lo + kWindow - 1;
  if (hi < 0) return false;
  const int32_t first = std::max(lo, 0) >> shift, last = std::min(hi >> shift, kTagBuckets - 1);
  return ((t.Tag[first / 16] >> (first % 16)) & 1u) || ((t.Tag[last / 16] >> (last % 16)) & 1u);
}

// A member with more internal neighbours than slots keeps them in a sorted
// side list; its record then holds the list's index (slot 0) and a map of
// kBuckets bits (slots 1 .. 15), one per run of 2^shift positions, set where
// the list holds a position. The window touches at most two runs, so the map
// rules out most windows before the list is read.
constexpr int32_t kBuckets = 32 * (kSlots - 1);

class InternalNeighbours {
 public:
  bool Active() const { return active_; }
  // Records for members 0 .. n-1, without neighbours yet; from now on the
  // world's changes of links must reach them.
  void Activate(int32_t n) {
    active_ = true;
    records_.assign(static_cast<size_t>(n), EmptyRecord());
    tags_.assign(static_cast<size_t>(n), EmptyTags());
    while ((n >> shift_) >= kBuckets) ++shift_;
    while ((n >> tagShift_) >= kTagBuckets) ++tagShift_;
  }

  // A record without neighbours for the member that joins at the end.
  void AppendMember() {
    records_.push_back(EmptyRecord());
    tags_.push_back(EmptyTags());
    if ((static_cast<int32_t>(records_.size()) >> shift_) >= kBuckets) {
      ++shift_;
      for (NeighbourRecord& r : records_)
        if (IsOverflow(r)) RebuildMap(r);
    }
    if ((static_cast<int32_t>(tags_.size()) >> tagShift_) >= kTagBuckets) {
      ++tagShift_;
      for (int32_t p = 0; p < static_cast<int32_t>(tags_.size()); ++p)
        if (tags_[p].Tag[kTags] == kTagsPartial) Retag(p);
    }
  }

  // Asks for member p's record and tags, which a link of p's rewrites.
  void Prefetch(int32_t p) const {
    __builtin_prefetch(records_.data() + p);
    __builtin_prefetch(tags_.data() + p);
  }

  // Members p and q gain, or lose, each other. Both records and both tags
  // are asked for before either is changed, so that their cache misses
  // overlap instead of coming one after another.
  void AddPair(int32_t p, int32_t q) {
    Prefetch(p);
    Prefetch(q);
    Add(p, q);
    Add(q, p);
  }
  void RemovePair(int32_t p, int32_t q) {
    Prefetch(p);
    Prefetch(q);
    Remove(p, q);
    Remove(q, p);
  }

  // Member p gains, or loses, the internal neighbour at position q.
  void Add(int32_t p, int32_t q) {
    AddToRecord(records_[p], q);
    if (tags_[p].Tag[kTags] == kTagsPartial)
      SetTagBucket(tags_[p], q >> tagShift_);
    else
      Retag(p);
  }
  void Remove(int32_t p, int32_t q) {
    RemoveFromRecord(records_[p], q);
    Retag(p);
  }

  // Whether member p has an internal neighbour at a position in
  // [lo, lo + kWindow - 1] (lo may be negative): the tags first, and the full
  // record only where they leave it open.
  bool AnyWithin(int32_t p, int32_t lo) const {
    const NeighbourTags& t = tags_[p];
    if (!TagsMayHold(t, lo)) return false;
    if (t.Tag[kTags] == kTagsPartial && !TagMapMayHold(t, tagShift_, lo)) return false;
    return RecordWithin(p, lo);
  }

  // The same question answered by member p's full record alone.
  bool RecordWithin(int32_t p, int32_t lo) const {
    const NeighbourRecord& r = records_[p];
    if (!IsOverflow(r)) return AnySlotWithin(r, lo);
    const int32_t hi = lo + kWindow - 1;
    if (hi < 0) return false;
    const int32_t first = std::max(lo, 0) >> shift_, last = std::min(hi >> shift_, kBuckets - 1);
    if (!Bucket(r, first) && !Bucket(r, last)) return false;
    const std::vector<int32_t>& list = overflow_[r.Slot[0] - kOverflowBase];
    const auto it = std::lower_bound(list.begin(), list.end(), lo);
    return it != list.end() && *it <= hi;
  }

  // The internal neighbour positions of member p, in no particular order.
  std::vector<int32_t> Positions(int32_t p) const {
    const NeighbourRecord& r = records_[p];
    if (IsOverflow(r)) return overflow_[r.Slot[0] - kOverflowBase];
    std::vector<int32_t> out;
    for (int32_t slot : r.Slot)
      if (slot != kEmptySlot) out.push_back(slot);
    return out;
  }

  // The members' tags, the first thing a search reads of a member, and the
  // positions per bit of partial tags' maps (2^TagShift).
  const NeighbourTags* Tags() const { return tags_.data(); }
  int32_t TagShift() const { return tagShift_; }

  static bool IsOverflow(const NeighbourRecord& r) { return r.Slot[0] < 0 && r.Slot[0] != kEmptySlot; }

 private:
  static NeighbourRecord EmptyRecord() {
    NeighbourRecord r;
    for (int32_t& slot : r.Slot) slot = kEmptySlot;
    return r;
  }
  static NeighbourTags EmptyTags() {
    NeighbourTags t;
    for (uint16_t& tag : t.Tag) tag = kNoTag;
    t.Tag[kTags] = kTagsComplete;
    return t;
  }

  void AddToRecord(NeighbourRecord& r, int32_t q) {
    if (IsOverflow(r)) {
      std::vector<int32_t>& list = List(r);
      list.insert(std::lower_bound(list.begin(), list.end(), q), q);
      SetBucket(r, q >> shift_, true);
      return;
    }
    for (int32_t& slot : r.Slot)
      if (slot == kEmptySlot) {
        slot = q;
        return;
      }
    std::vector<int32_t> list(r.Slot, r.Slot + kSlots);
    list.push_back(q);
    std::sort(list.begin(), list.end());
    r.Slot[0] = kOverflowBase + static_cast<int32_t>(overflow_.size());
    overflow_.push_back(std::move(list));
    RebuildMap(r);
  }

  void RemoveFromRecord(NeighbourRecord& r, int32_t q) {
    if (IsOverflow(r)) {
      std::vector<int32_t>& list = List(r);
      list.erase(std::lower_bound(list.begin(), list.end(), q));
      const int32_t bucket = q >> shift_;
      const auto next = std::lower_bound(list.begin(), list.end(), bucket << shift_);
      SetBucket(r, bucket, next != list.end() && (*next >> shift_) == bucket);
      return;
    }
    for (int32_t& slot : r.Slot)
      if (slot == q) {
        slot = kEmptySlot;
        return;
      }
  }

  // Member p's tags made anew from its full record.
  void Retag(int32_t p) {
    const NeighbourRecord& r = records_[p];
    NeighbourTags t = EmptyTags();
    int used = 0;
    if (IsOverflow(r)) used = kTags + 1;
    for (int k = 0; k < kSlots && used <= kTags; ++k)
      if (r.Slot[k] != kEmptySlot) {
        if (used < kTags) t.Tag[used] = static_cast<uint16_t>(r.Slot[k]);
        ++used;
      }
    if (used > kTags) {
      for (uint16_t& tag : t.Tag) tag = 0;
      t.Tag[kTags] = kTagsPartial;
      if (IsOverflow(r))
        for (int32_t q : overflow_[r.Slot[0] - kOverflowBase]) SetTagBucket(t, q >> tagShift_);
      else
        for (int32_t q : r.Slot) SetTagBucket(t, q >> tagShift_);
    } else if (used > 0) {
      for (int k = used; k < kTags; ++k) t.Tag[k] = t.Tag[0];
    }
    tags_[p] = t;
  }

  static void SetTagBucket(NeighbourTags& t, int32_t b) { t.Tag[b / 16] |= static_cast<uint16_t>(1u << (b % 16)); }


  std::vector<int32_t>& List(const NeighbourRecord& r) { return overflow_[r.Slot[0] - kOverflowBase]; }

  static bool Bucket(const NeighbourRecord& r, int32_t b) {
    return (static_cast<uint32_t>(r.Slot[1 + b / 32]) >> (b % 32)) & 1u;
  }
  static void SetBucket(NeighbourRecord& r, int32_t b, bool on) {
    uint32_t word = static_cast<uint32_t>(r.Slot[1 + b / 32]);
    word = on ? word | (1u << (b % 32)) : word & ~(1u << (b % 32));
    r.Slot[1 + b / 32] = static_cast<int32_t>(word);
  }
  void RebuildMap(NeighbourRecord& r) {
    for (int k = 1; k < kSlots; ++k) r.Slot[k] = 0;
    for (int32_t q : List(r)) SetBucket(r, q >> shift_, true);
  }

  bool active_ = false;
  // Positions per bit of a side-list member's map: 2^shift, at least 8, so
  // that a window of kWindow positions touches at most two bits.
  int32_t shift_ = 3;
  // The same for the maps of partial tags.
  int32_t tagShift_ = 3;
  // Read at random by every search attempt (96 bytes per member, tens of
  // megabytes in a large world): in huge pages where the system gives them.
  std::vector<NeighbourRecord, LargeBlockAllocator<NeighbourRecord>> records_;
  std::vector<NeighbourTags, LargeBlockAllocator<NeighbourTags>> tags_;
  std::vector<std::vector<int32_t>> overflow_;
};

}  // namespace rux
