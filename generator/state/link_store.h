// Storage for the neighbour lists of all nodes: blocks carved out of a few
// large chunks, in capacity classes about 12.5% apart, each class with a
// list of freed blocks for reuse. A node's list is one block (no heap block of
// its own), an added link costs no allocation unless the block is full, and
// the space held stays within about an eighth above the 4 bytes each link end
// needs. A class without a free block of its own is cut from the smallest
// larger free block before a chunk is carved further: the oldest nodes grow
// together through the middle classes and leave their blocks there, which the
// young nodes' short lists then take up. A list's class follows from its
// length alone (the smallest class that holds it), so the list record keeps
// neither the class nor a pointer: a 32-bit reference names the block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/large_blocks.h"

namespace rux {

// Block capacities by class: 2 (a block must hold the reference to the next
// free block of its class), then one more up to 16, then each about an
// eighth above the last, up to INT32_MAX (class 175).
struct ListCapacities {
  static constexpr int kClasses = 180;
  // Lists up to this long find their class in a table.
  static constexpr int32_t kTabled = 1024;
  int32_t Values[kClasses];
  uint8_t ClassOfSize[kTabled + 1];
  constexpr ListCapacities() : Values(), ClassOfSize() {
    int64_t c = 2;
    for (int i = 0; i < kClasses; ++i) {
      Values[i] = static_cast<int32_t>(c < INT32_MAX ? c : INT32_MAX);
      c += c / 8 > 1 ? c / 8 : 1;
    }
    int k = 0;
    for (int32_t n = 0; n <= kTabled; ++n) {
      while (Values[k] < n) ++k;
      ClassOfSize[n] = static_cast<uint8_t>(k);
    }
  }
};
inline constexpr ListCapacities kListCapacities{};

// Where one node's neighbour list is (ListSize entries, in the order the
// links were made, in the block ListBlock names), with the pick flag of the
// new-node event: the part of a node that an event reads once it has chosen
// the node. A member's record lies in its world's MemberLists at the member's
// position, beside its id and degree, so that a choice that gives a position
// reaches the list without a record by id (network_state.h).
struct alignas(8) ListRecord {
  uint32_t ListBlock = 0;
  uint32_t ListSize : 31;
  uint32_t PickFlag : 1;
  ListRecord() : ListSize(0), PickFlag(0) {}
};
static_assert(sizeof(ListRecord) == 8, "eight list records per cache line");

class LinkStore {
 public:
  LinkStore();
  LinkStore(LinkStore&&) noexcept = default;
  LinkStore& operator=(LinkStore&&) noexcept = default;
  LinkStore(const LinkStore&) = delete;
  LinkStore& operator=(const LinkStore&) = delete;
  ~LinkStore();

  // The first entry of x's list (a valid address, not to be read, when the
  // list is empty).
  int32_t* Entries(const ListRecord& x) const { return At(x.ListBlock); }

  // Appends b at the end of x's list.
  void Append(ListRecord& x, int32_t b) {
    const uint32_t n = x.ListSize;
    if (n == 0 || IsFull(n)) Grow(x);
    At(x.ListBlock)[n] = b;
    x.ListSize = n + 1;
  }

  // Removes the entry b (which must be there) from x's list, keeping the
  // order of the others; a list that falls to the size of a smaller class
  // moves to a block of it, and an emptied list gives its block back.
  void Erase(ListRecord& x, int32_t b);

  // Bytes held for lists, in use or free: what the store costs.
  size_t BytesHeld() const { return bytesHeld_; }
  // Bytes of the blocks that wait in the free lists (a walk of them all).
  size_t FreeBytes() const;
  // Blocks of class c that wait in its free list (a walk of the list).
  size_t FreeBlocks(uint8_t c) const;

  static constexpr int32_t Capacity(uint8_t c) { return kListCapacities.Values[c]; }
  // The class of the block of a list of n >= 1 entries.
  static constexpr uint8_t ClassOf(uint32_t n) {
    if (n <= static_cast<uint32_t>(ListCapacities::kTabled)) return kListCapacities.ClassOfSize[n];
    uint8_t c = kListCapacities.ClassOfSize[ListCapacities::kTabled];
    while (static_cast<uint32_t>(Capacity(c)) < n) ++c;
    return c;
  }

  // A block reference: a slot of the chunk table in the high bits, the
  // offset in entries from the slot's start in the low ones. Slot 0 is an
  // empty placeholder, so that reference 0 (an empty list's) is an address.
  static constexpr int kOffsetBits = 20;
  static constexpr uint32_t kOffsetMask = (uint32_t{1} << kOffsetBits) - 1;
  static constexpr size_t kSlots = size_t{1} << (32 - kOffsetBits);
  // Free blocks up to this capacity are cut for smaller classes; all of them
  // lie inside ordinary chunks, so a reference plus an offset inside the
  // block stays a reference into the same chunk.
  static constexpr size_t kLargestCut = (size_t{1} << kOffsetBits) / 4;

 private:
  int32_t* At(uint32_t ref) const { return slots_[ref >> kOffsetBits] + (ref & kOffsetMask); }
  static bool IsFull(uint32_t n) { return static_cast<uint32_t>(Capacity(ClassOf(n))) == n; }

  void Grow(ListRecord& x);
  void Move(ListRecord& x, uint8_t from, uint8_t to);
  uint32_t Take(uint8_t c);
  uint32_t CutFromLarger(uint8_t c);
  void NewChunk(size_t entries);
  void Give(uint32_t block, uint8_t c);

  // Chunks are never moved, so a block's reference stays valid for the life
  // of the store. Blocks too large for a chunk are chunks of their own. Each
  // chunk has one slot; ordinary chunks hold at most 2^kOffsetBits entries.
  std::vector<std::unique_ptr<int32_t[], LargeBlockDeleter>> chunks_;
  std::vector<int32_t*> slots_;
  uint32_t chunkSlot_ = 0;  // the slot of the chunk blocks are carved from now
  size_t chunkUsed_ = 0, chunkSize_ = 0;
  std::vector<uint32_t> freeBlocks_;  // first free block of each class, 0 for none
  // Bit c set while class c has a free block.
  uint64_t freeClasses_[(ListCapacities::kClasses + 63) / 64] = {};
  size_t bytesHeld_ = 0;
};

}  // namespace rux
