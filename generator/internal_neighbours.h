// The internal links of one world by member position. It answers the
// question of a removal attempt: "has the first end an internal neighbour
// among the few positions the second draw can land on?" A world's records
// are 16 bytes per member, in member order, so a search over a large world
// stays in cache instead of chasing node-indexed lists.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace rux {

// Up to four internal neighbour positions of one member. A member with more
// keeps them all in a sorted side list; its first slot then holds
// kOverflowBase + the index of that list and the other slots are empty.
// Both markers lie far below every position, so a test "slot in [lo, hi]"
// made with unsigned differences is false for them.
struct alignas(16) NeighbourRecord {
  int32_t Slot[4];
};

constexpr int32_t kEmptySlot = INT32_MIN;
constexpr int32_t kOverflowBase = INT32_MIN + 1;

inline bool InWindow(int32_t slot, int32_t lo, uint32_t width) {
  return static_cast<uint32_t>(slot) - static_cast<uint32_t>(lo) <= width;
}

class InternalNeighbours {
 public:
  // A record without neighbours for the member that joins at the end.
  void AppendMember() { records_.push_back({{kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot}}); }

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
    std::vector<int32_t> list(r.Slot, r.Slot + 4);
    list.push_back(q);
    std::sort(list.begin(), list.end());
    r = {{kOverflowBase + static_cast<int32_t>(overflow_.size()), kEmptySlot, kEmptySlot, kEmptySlot}};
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

  // Whether member p has an internal neighbour at a position in [lo, hi]
  // (lo may be negative, hi >= lo).
  bool AnyWithin(int32_t p, int32_t lo, int32_t hi) const {
    const NeighbourRecord& r = records_[p];
    const uint32_t width = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
    if (InWindow(r.Slot[0], lo, width) | InWindow(r.Slot[1], lo, width) | InWindow(r.Slot[2], lo, width) |
        InWindow(r.Slot[3], lo, width))
      return true;
    return IsOverflow(r) && OverflowWithin(r, lo, hi);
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
  std::vector<NeighbourRecord> records_;
  std::vector<std::vector<int32_t>> overflow_;
};

}  // namespace rux
