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
// map of kTagBuckets bits in its tags instead, one per run of 2^TagShift
// positions, set where it has a neighbour, so that most of its windows are
// ruled out without its full record.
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
// side list; its record then holds the list's index (slot 0) and up to
// kFences fences (slots 1 .. 15): the list's entries at 0, s, 2s, ..., with
// the stride s the least of 16, 32, 64, ... for which they cover the list,
// and kNoFence after the last. The fences tell which run of s entries the
// window's first neighbour can be in, or answer alone when a fence lies in
// the window or the window lies below the list: a window is answered from
// the record and at most one run of the list (one or two cache lines at a
// stride of 16), where a search of the whole list read a line per step.
constexpr int kFences = kSlots - 1;
constexpr int32_t kNoFence = INT32_MAX;
constexpr int32_t kLeastStride = 16;

// The fences' stride for a side list of length entries.
inline int32_t FenceStride(size_t length) {
  int32_t stride = kLeastStride;
  while (length > static_cast<size_t>(kFences) * stride) stride *= 2;
  return stride;
}

// How many of r's slots hold at most lo: for a record with a side list, one
// more than the fences at most lo (slot 0, the list's index, is negative).
inline int32_t SlotsAtMost(const NeighbourRecord& r, int32_t lo) {
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi32(lo);
  int above = 0;
  for (int k = 0; k < kSlots; k += 4) {
    const __m128i slots = _mm_load_si128(reinterpret_cast<const __m128i*>(r.Slot + k));
    above |= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(slots, low))) << k;
  }
  return kSlots - __builtin_popcount(static_cast<unsigned>(above));
#else
  int32_t count = 0;
  for (int k = 0; k < kSlots; ++k) count += r.Slot[k] <= lo;
  return count;
#endif
}

class InternalNeighbours {
 public:
  bool Active() const { return active_; }
  // Records for members 0 .. n-1, without neighbours yet; from now on the
  // world's changes of links must reach them.
  void Activate(int32_t n) {
    active_ = true;
    records_.assign(static_cast<size_t>(n), EmptyRecord());
    tags_.assign(static_cast<size_t>(n), EmptyTags());
    while ((n >> tagShift_) >= kTagBuckets) ++tagShift_;
  }

  // A record without neighbours for the member that joins at the end.
  void AppendMember() {
    records_.push_back(EmptyRecord());
    tags_.push_back(EmptyTags());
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
    if (t.Tag[kTags] == kTagsPartial) return TagMapMayHold(t, tagShift_, lo) && RecordWithin(p, lo);
    return TagsExact() || RecordWithin(p, lo);
  }

  // Whether a match of complete tags is always a neighbour in the window:
  // true while every position is below kNoTag less the window (the low 16
  // bits are then the whole position, and no window reaches kNoTag), so the
  // full record has nothing to add.
  bool TagsExact() const { return static_cast<int64_t>(records_.size()) <= kNoTag - kWindow; }

  // The same question answered by member p's full record alone.
  bool RecordWithin(int32_t p, int32_t lo) const {
    const NeighbourRecord& r = records_[p];
    if (!IsOverflow(r)) return AnySlotWithin(r, lo);
    const int32_t hi = lo + kWindow - 1;
    // The fences at most lo, counted; the next fence, if any, lies above lo.
    const int32_t fences = SlotsAtMost(r, lo) - 1;
    if (fences < kFences && r.Slot[1 + fences] <= hi) return true;
    if (fences == 0) return false;  // the window lies below the list
    // The first entry above lo is in the run after the last fence at most
    // lo, or is the next fence, which lies above the window.
    const std::vector<int32_t>& list = overflow_[r.Slot[0] - kOverflowBase];
    const int32_t stride = FenceStride(list.size());
    const int32_t* run = list.data() + static_cast<size_t>(fences - 1) * stride;
    const int32_t* end = list.data() + std::min(list.size(), static_cast<size_t>(fences) * stride);
    const int32_t* it = std::lower_bound(run, end, lo);
    return it != end && *it <= hi;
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
      SetFences(r);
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
    SetFences(r);
  }

  void RemoveFromRecord(NeighbourRecord& r, int32_t q) {
    if (IsOverflow(r)) {
      std::vector<int32_t>& list = List(r);
      list.erase(std::lower_bound(list.begin(), list.end(), q));
      SetFences(r);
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

  // The fences of a record's side list, made anew after the list changed.
  void SetFences(NeighbourRecord& r) {
    const std::vector<int32_t>& list = List(r);
    const size_t stride = static_cast<size_t>(FenceStride(list.size()));
    for (int k = 0; k < kFences; ++k) r.Slot[1 + k] = k * stride < list.size() ? list[k * stride] : kNoFence;
  }

  bool active_ = false;
  // Positions per bit of partial tags' maps: 2^tagShift, at least 8, so
  // that a window of kWindow positions touches at most two bits.
  int32_t tagShift_ = 3;
  // Read at random by every search attempt (96 bytes per member, tens of
  // megabytes in a large world): in huge pages where the system gives them.
  std::vector<NeighbourRecord, LargeBlockAllocator<NeighbourRecord>> records_;
  std::vector<NeighbourTags, LargeBlockAllocator<NeighbourTags>> tags_;
  std::vector<std::vector<int32_t>> overflow_;
};

}  // namespace rux
