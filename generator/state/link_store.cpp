#include "state/link_store.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace rux {
namespace {

// Chunks start small, so that a small network holds little, and grow up to
// this many entries.
constexpr size_t kFirstChunk = size_t{1} << 10;
constexpr size_t kLargestChunk = size_t{1} << 20;

}  // namespace

LinkStore::LinkStore() : freeBlocks_(ListCapacities::kClasses, nullptr) {}

LinkStore::~LinkStore() = default;

void LinkStore::Erase(NodeRecord& x, int32_t b) {
  int32_t* end = x.ListEntries + x.ListSize;
  int32_t* at = std::find(x.ListEntries, end, b);
  std::memmove(at, at + 1, static_cast<size_t>(end - at - 1) * sizeof(int32_t));
  uint32_t mask = 0;
  for (const int32_t* e = x.ListEntries; e < end - 1; ++e) mask |= LinkBit(*e);
  x.LinkMask = mask;
  if (--x.ListSize == 0) {
    Give(x.ListEntries, x.ListClass);
    x.ListEntries = nullptr;
  }
}

void LinkStore::Grow(NodeRecord& x) {
  const uint8_t c = x.ListEntries == nullptr ? 0 : static_cast<uint8_t>(x.ListClass + 1);
  int32_t* block = Take(c);
  if (x.ListEntries != nullptr) {
    std::memcpy(block, x.ListEntries, static_cast<size_t>(x.ListSize) * sizeof(int32_t));
    Give(x.ListEntries, x.ListClass);
  }
  x.ListEntries = block;
  x.ListClass = c;
}

int32_t* LinkStore::Take(uint8_t c) {
  if (int32_t* block = freeBlocks_[c]) {
    std::memcpy(&freeBlocks_[c], block, sizeof(int32_t*));
    return block;
  }
  const size_t capacity = static_cast<size_t>(Capacity(c));
  if (capacity > kLargestChunk / 4) {
    // A block this large is a chunk of its own.
    NewChunk(capacity);
    return chunks_.back().get();
  }
  if (chunk_ == nullptr || chunkUsed_ + capacity > chunkSize_) {
    // The tail of a full chunk stays unused: it is smaller than one block.
    chunkSize_ = std::min(std::max(kFirstChunk, 2 * chunkSize_), kLargestChunk);
    NewChunk(chunkSize_);
    chunk_ = chunks_.back().get();
    chunkUsed_ = 0;
  }
  int32_t* block = chunk_ + chunkUsed_;
  chunkUsed_ += capacity;
  return block;
}

void LinkStore::NewChunk(size_t entries) {
  // Room in the table first, so that a failing allocation leaks nothing.
  if (chunks_.size() == chunks_.capacity()) chunks_.reserve(2 * chunks_.size() + 1);
  if (entries > SIZE_MAX / sizeof(int32_t)) throw std::bad_alloc();
  const size_t bytes = entries * sizeof(int32_t);
  chunks_.emplace_back(static_cast<int32_t*>(AllocateLarge(bytes, alignof(std::max_align_t))),
                       LargeBlockDeleter{bytes});
  bytesHeld_ += entries * sizeof(int32_t);
}

size_t LinkStore::FreeBytes() const {
  size_t bytes = 0;
  for (int c = 0; c < ListCapacities::kClasses; ++c)
    for (int32_t* block = freeBlocks_[c]; block != nullptr; std::memcpy(&block, block, sizeof(int32_t*)))
      bytes += static_cast<size_t>(Capacity(static_cast<uint8_t>(c))) * sizeof(int32_t);
  return bytes;
}

void LinkStore::Give(int32_t* block, uint8_t c) {
  std::memcpy(block, &freeBlocks_[c], sizeof(int32_t*));
  freeBlocks_[c] = block;
}

}  // namespace rux
