// Storage for the neighbour lists of all nodes: blocks carved out of a few
// large chunks, in capacity classes about 12.5% apart, each class with a
// list of freed blocks for reuse. A node's list is one block (no heap block of
// its own), an added link costs no allocation unless the block is full, and
// the space held stays within about an eighth above the 4 bytes each link end
// needs (at 10^6 nodes the room left in the blocks measured 0.36 bytes per
// link, against 0.76 with classes a quarter apart, at no measurable cost in
// time).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/large_blocks.h"

namespace rux {

// Block capacities by class: 2 (a block must hold the pointer to the next
// free block of its class), then one more up to 16, then each about an
// eighth above the last, up to INT32_MAX (class 175).
struct ListCapacities {
  static constexpr int kClasses = 180;
  int32_t Values[kClasses];
  constexpr ListCapacities() : Values() {
    int64_t c = 2;
    for (int i = 0; i < kClasses; ++i) {
      Values[i] = static_cast<int32_t>(c < INT32_MAX ? c : INT32_MAX);
      c += c / 8 > 1 ? c / 8 : 1;
    }
  }
};
inline constexpr ListCapacities kListCapacities{};

// The fields of one node that an event reads once it has chosen the node,
// in one record of half a cache line: its neighbour list (ListEntries, in
// the order the links were made, ListSize of them, in a block of capacity
// class ListClass), the degree the world's sums hold, its world, its
// position in the world's Members, the pick flag of the new-node event, and
// LinkMask: the bit LinkBit(b) of every neighbour b is set (others may be
// too), so that a clear bit answers a link test without reading the list.
struct alignas(32) NodeRecord {
  int32_t* ListEntries = nullptr;
  int32_t ListSize = 0;
  int32_t Degree = 0;
  int32_t World = -1;
  int32_t Position = -1;
  uint32_t LinkMask = 0;
  uint8_t ListClass = 0;
  uint8_t PickFlag = 0;
};
static_assert(sizeof(NodeRecord) == 32, "two node records per cache line");

// One of 32 bits for node b, spread by a multiplicative hash so that a
// node's neighbours (often close ids) fall on different bits.
inline uint32_t LinkBit(int32_t b) { return 1u << ((static_cast<uint32_t>(b) * 0x9E3779B1u) >> 27); }

class LinkStore {
 public:
  LinkStore();
  LinkStore(LinkStore&&) noexcept = default;
  LinkStore& operator=(LinkStore&&) noexcept = default;
  LinkStore(const LinkStore&) = delete;
  LinkStore& operator=(const LinkStore&) = delete;
  ~LinkStore();

  // Appends b at the end of x's list.
  void Append(NodeRecord& x, int32_t b) {
    if (x.ListEntries == nullptr || x.ListSize == Capacity(x.ListClass)) Grow(x);
    x.ListEntries[x.ListSize++] = b;
    x.LinkMask |= LinkBit(b);
  }

  // Removes the entry b (which must be there) from x's list, keeping the
  // order of the others, and rebuilds the mask; an emptied list gives its
  // block back.
  void Erase(NodeRecord& x, int32_t b);

  // Bytes held for lists, in use or free: what the store costs.
  size_t BytesHeld() const { return bytesHeld_; }
  // Bytes of the blocks that wait in the free lists (a walk of them all).
  size_t FreeBytes() const;

  static int32_t Capacity(uint8_t c) { return kListCapacities.Values[c]; }

 private:

  void Grow(NodeRecord& x);
  int32_t* Take(uint8_t c);
  void NewChunk(size_t entries);
  void Give(int32_t* block, uint8_t c);

  // Chunks are never moved, so a block's address stays valid for the life
  // of the store. Blocks too large for a chunk are chunks of their own.
  std::vector<std::unique_ptr<int32_t[], LargeBlockDeleter>> chunks_;
  int32_t* chunk_ = nullptr;  // the chunk blocks are carved from now
  size_t chunkUsed_ = 0, chunkSize_ = 0;
  std::vector<int32_t*> freeBlocks_;  // first free block of each class
  size_t bytesHeld_ = 0;
};

}  // namespace rux
