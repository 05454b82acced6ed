// The internal links of one world by member position. It answers the
// question of a removal attempt: "has the first end an internal neighbour
// among the few positions the second draw can land on?" A world's records
// are one cache line per member, in member order, so a search over a large
// world reads one line per attempt instead of chasing node-indexed lists.
// Only large worlds keep them (see TrackInternalNeighbours): in a small
// world the search is short and the lists answer it as well.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rux {

// Up to kSlots internal neighbour positions of one member (about 96% of the
// members of a grown world have at most 16 internal links). A member with more
// keeps them all in a sorted side list; its first slot then holds
// kOverflowBase + the index of that list and the other slots are empty.
// Both markers lie far below every position, so a test "slot in [lo, hi]"
// made with unsigned differences is false for them.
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

class InternalNeighbours {
 public:
  bool Active() const { return active_; }
  // Records for members 0 .. n-1, without neighbours yet; from now on the
  // world's changes of links must reach them.
  void Activate(int32_t n) {
    active_ = true;
    records_.assign(static_cast<size_t>(n), EmptyRecord());
  }

  // A record without neighbours for the member that joins at the end.
  void AppendMember() { records_.push_back(EmptyRecord()); }

  // Member p gains, or loses, the internal neighbour at position q.
  void Add(int32_t p, int32_t q) {
    NeighbourRecord& r = records_[p];
    if (IsOverflow(r)) {
      std::vector<int32_t>& list = overflow_[r.Slot[0] - kOverflowBase];
      list.insert(std::lower_bound(list.begin(), list.end(), q), q);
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
    r = EmptyRecord();
    r.Slot[0] = kOverflowBase + static_cast<int32_t>(overflow_.size());
    overflow_.push_back(std::move(list));
  }

  void Remove(int32_t p, int32_t q) {
    NeighbourRecord& r = records_[p];
    if (IsOverflow(r)) {
      std::vector<int32_t>& list = overflow_[r.Slot[0] - kOverflowBase];
      list.erase(std::lower_bound(list.begin(), list.end(), q));
      return;
    }
    for (int32_t& slot : r.Slot)
      if (slot == q) {
        slot = kEmptySlot;
        return;
      }
  }

  // Whether member p has an internal neighbour at a position in
  // [lo, lo + kWindow - 1] (lo may be negative).
  bool AnyWithin(int32_t p, int32_t lo) const {
    const NeighbourRecord& r = records_[p];
    if (AnySlotWithin(r, lo)) return true;
    return IsOverflow(r) && OverflowWithin(r, lo, lo + kWindow - 1);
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

  const NeighbourRecord* Records() const { return records_.data(); }

  static bool IsOverflow(const NeighbourRecord& r) { return r.Slot[0] < 0 && r.Slot[0] != kEmptySlot; }

  bool OverflowWithin(const NeighbourRecord& r, int32_t lo, int32_t hi) const {
    const std::vector<int32_t>& list = overflow_[r.Slot[0] - kOverflowBase];
    const auto it = std::lower_bound(list.begin(), list.end(), lo);
    return it != list.end() && *it <= hi;
  }

 private:
  static NeighbourRecord EmptyRecord() {
    NeighbourRecord r;
    for (int32_t& slot : r.Slot) slot = kEmptySlot;
    return r;
  }

  bool active_ = false;
  std::vector<NeighbourRecord> records_;
  std::vector<std::vector<int32_t>> overflow_;
};

}  // namespace rux
