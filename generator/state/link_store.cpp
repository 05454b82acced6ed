#include "state/link_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace rux {
namespace {

// Chunks start small, so that a small network holds little, and grow up to
// the most entries a reference's offset reaches.
constexpr size_t kFirstChunk = size_t{1} << 10;
constexpr size_t kLargestChunk = size_t{1} << LinkStore::kOffsetBits;

// What an empty list's reference points at.
int32_t gNoEntries[1] = {0};

}  // namespace

LinkStore::LinkStore() : slots_{gNoEntries}, freeBlocks_(ListCapacities::kClasses, 0) {}

LinkStore::~LinkStore() = default;

void LinkStore::Erase(ListRecord& x, int32_t b) {
  const uint32_t n = x.ListSize;
  int32_t* entries = At(x.ListBlock);
  int32_t* end = entries + n;
  int32_t* at = std::find(entries, end, b);
  std::memmove(at, at + 1, static_cast<size_t>(end - at - 1) * sizeof(int32_t));
  x.ListSize = n - 1;
  if (n == 1) {
    Give(x.ListBlock, 0);
    x.ListBlock = 0;
    return;
  }
  const uint8_t from = ClassOf(n), to = ClassOf(n - 1);
  if (to != from) Move(x, from, to);
}

void LinkStore::Grow(ListRecord& x) {
  const uint32_t n = x.ListSize;
  if (n == 0) {
    x.ListBlock = Take(0);
    return;
  }
  const uint8_t c = ClassOf(n);
  Move(x, c, static_cast<uint8_t>(c + 1));
}

void LinkStore::Move(ListRecord& x, uint8_t from, uint8_t to) {
  const uint32_t block = Take(to);
  std::memcpy(At(block), At(x.ListBlock), static_cast<size_t>(x.ListSize) * sizeof(int32_t));
  Give(x.ListBlock, from);
  x.ListBlock = block;
}

uint32_t LinkStore::Take(uint8_t c) {
  if (const uint32_t block = freeBlocks_[c]) {
    std::memcpy(&freeBlocks_[c], At(block), sizeof(uint32_t));
    if (freeBlocks_[c] == 0)
      freeClasses_[c / 64] &= ~(uint64_t{1} << (c % 64));
    else
      // The next list of this class reads the next block's link first.
      __builtin_prefetch(At(freeBlocks_[c]));
    return block;
  }
  const size_t capacity = static_cast<size_t>(Capacity(c));
  if (capacity <= kLargestCut)
    if (const uint32_t block = CutFromLarger(c)) return block;
  if (capacity > kLargestChunk / 4) {
    // A block this large is a chunk of its own.
    NewChunk(capacity);
    return static_cast<uint32_t>(slots_.size() - 1) << kOffsetBits;
  }
  if (chunkSlot_ == 0 || chunkUsed_ + capacity > chunkSize_) {
    // The tail of a full chunk stays unused: it is smaller than one block.
    chunkSize_ = std::min(std::max(kFirstChunk, 2 * chunkSize_), kLargestChunk);
    NewChunk(chunkSize_);
    chunkSlot_ = static_cast<uint32_t>(slots_.size() - 1);
    chunkUsed_ = 0;
  }
  const uint32_t block = (chunkSlot_ << kOffsetBits) | static_cast<uint32_t>(chunkUsed_);
  chunkUsed_ += capacity;
  return block;
}

uint32_t LinkStore::CutFromLarger(uint8_t c) {
  // The smallest class with a free block that leaves at least a block of
  // the smallest class over.
  int k = c + 1;
  if (Capacity(static_cast<uint8_t>(k)) - Capacity(c) < Capacity(0)) ++k;
  for (; k < ListCapacities::kClasses; k = (k / 64 + 1) * 64) {
    const uint64_t above = freeClasses_[k / 64] >> (k % 64);
    if (above != 0) {
      k += __builtin_ctzll(above);
      break;
    }
  }
  if (k >= ListCapacities::kClasses || static_cast<size_t>(Capacity(static_cast<uint8_t>(k))) > kLargestCut) return 0;
  const uint32_t block = Take(static_cast<uint8_t>(k));
  // The rest of the block goes back as free blocks of the largest classes
  // that fit, largest first; a single entry left over stays unused.
  int32_t rest = Capacity(static_cast<uint8_t>(k)) - Capacity(c);
  uint32_t at = block + static_cast<uint32_t>(Capacity(c));
  int j = k - 1;
  while (rest >= Capacity(0)) {
    while (Capacity(static_cast<uint8_t>(j)) > rest) --j;
    Give(at, static_cast<uint8_t>(j));
    at += static_cast<uint32_t>(Capacity(static_cast<uint8_t>(j)));
    rest -= Capacity(static_cast<uint8_t>(j));
  }
  return block;
}

void LinkStore::NewChunk(size_t entries) {
  // A reference names at most kSlots chunks (16 GiB of ordinary ones): a
  // store that needs more has run out, like a refused allocation.
  if (slots_.size() == kSlots) throw std::bad_alloc();
  // Room in the tables first, so that a failing allocation leaks nothing.
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 1);
  if (slots_.size() == slots_.capacity()) slots_.reserve(std::min(2 * slots_.size(), kSlots));
  if (entries > SIZE_MAX / sizeof(int32_t)) throw std::bad_alloc();
  const size_t bytes = entries * sizeof(int32_t);
  chunks_.emplace_back(static_cast<int32_t*>(AllocateLarge(bytes, alignof(std::max_align_t))),
                       LargeBlockDeleter{bytes});
  slots_.push_back(chunks_.back().get());
  bytesHeld_ += bytes;
}

size_t LinkStore::FreeBlocks(uint8_t c) const {
  size_t blocks = 0;
  for (uint32_t block = freeBlocks_[c]; block != 0; std::memcpy(&block, At(block), sizeof(uint32_t))) ++blocks;
  return blocks;
}

size_t LinkStore::FreeBytes() const {
  size_t bytes = 0;
  for (int c = 0; c < ListCapacities::kClasses; ++c)
    bytes += FreeBlocks(static_cast<uint8_t>(c)) * static_cast<size_t>(Capacity(static_cast<uint8_t>(c))) * sizeof(int32_t);
  return bytes;
}

void LinkStore::Give(uint32_t block, uint8_t c) {
  std::memcpy(At(block), &freeBlocks_[c], sizeof(uint32_t));
  freeBlocks_[c] = block;
  freeClasses_[c / 64] |= uint64_t{1} << (c % 64);
}

}  // namespace rux
