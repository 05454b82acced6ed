#include "state/member_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace rux {
namespace {

constexpr size_t kLineAlign = 64;
constexpr uint32_t kLongestInHeap = MemberArray::kLongestInHeap;
// Bytes per member in the block: its id, its degree and its list record.
constexpr size_t kEntryBytes = 2 * sizeof(int32_t) + sizeof(ListRecord);

// Entries between the starts of two columns: the capacity, rounded up to a
// cache line of degrees in a block of its own.
size_t Stride(uint32_t capacity) { return capacity > kLongestInHeap ? (size_t{capacity} + 15) & ~size_t{15} : capacity; }

}  // namespace

void MemberArray::ReleaseOwnBlock() noexcept {
  if (capacity_ > kLongestInHeap)
    ReleaseLarge(data_, BlockBytes(), kLineAlign);
  else
    std::free(data_);
}

size_t MemberArray::BlockBytes() const { return capacity_ == 0 ? 0 : Stride(capacity_) * kEntryBytes; }

bool operator==(const MemberArray& a, const std::vector<int32_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

uint32_t MemberArray::CapacityFor(uint32_t size) {
  // Up to 16 members the block grows by four at a time (steps of one would
  // move it at every member); from there by about a sixteenth. The worlds
  // grow side by side and a moved block leaves its old place free: steps of
  // an eighth left about 25 MiB free between the blocks at 10^7; 100000,5,
  // steps of a sixteenth 14 MiB, for about 4 MiB less room held in them.
  if (size <= kFinestStep) return (size + 3) & ~3u;
  uint32_t c = kFinestStep;
  while (c < size) c += c / 16 > 1 ? c / 16 : 1;
  return c;
}

void MemberArray::Grow(MemberColumn<int32_t>& degrees, MemberColumn<ListRecord>& lists) {
  const uint32_t capacity = CapacityFor(size_ + 1);
  const size_t stride = Stride(capacity);
  const size_t idBytes = size_t{size_} * sizeof(int32_t), listBytes = size_t{size_} * sizeof(ListRecord);
  char* block = nullptr;
  if (capacity <= kLongestInHeap) {
    // The columns move up inside the grown block, the farthest first, since
    // each one's new place overlaps its old one.
    block = static_cast<char*>(std::realloc(data_, stride * kEntryBytes));
    if (block == nullptr) throw std::bad_alloc();
    const size_t oldStride = Stride(capacity_);
    std::memmove(block + stride * 2 * sizeof(int32_t), block + oldStride * 2 * sizeof(int32_t), listBytes);
    std::memmove(block + stride * sizeof(int32_t), block + oldStride * sizeof(int32_t), idBytes);
  } else {
    block = static_cast<char*>(AllocateLarge(stride * kEntryBytes, kLineAlign));
    if (size_ > 0) {
      std::memcpy(block, data_, idBytes);
      std::memcpy(block + stride * sizeof(int32_t), degrees.at_, idBytes);
      std::memcpy(block + stride * 2 * sizeof(int32_t), lists.at_, listBytes);
    }
    ReleaseOwnBlock();
  }
  data_ = reinterpret_cast<int32_t*>(block);
  capacity_ = capacity;
  degrees.at_ = reinterpret_cast<int32_t*>(block + stride * sizeof(int32_t));
  lists.at_ = reinterpret_cast<ListRecord*>(block + stride * 2 * sizeof(int32_t));
}

void MemberArray::KeepListsOnly(MemberColumn<int32_t>& degrees, MemberColumn<ListRecord>& lists) {
  if (data_ == nullptr) return;
  const size_t bytes = std::max<size_t>(size_t{size_} * sizeof(ListRecord), 1);
  char* block = nullptr;
  if (capacity_ <= kLongestInHeap) {
    // Shrunk in place: the heap gives the rest back.
    std::memmove(data_, lists.at_, size_t{size_} * sizeof(ListRecord));
    block = static_cast<char*>(std::realloc(data_, bytes));
    if (block == nullptr) block = reinterpret_cast<char*>(data_);
  } else {
    block = static_cast<char*>(std::malloc(bytes));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, lists.at_, size_t{size_} * sizeof(ListRecord));
    ReleaseOwnBlock();
  }
  data_ = reinterpret_cast<int32_t*>(block);
  size_ = capacity_ = 0;
  degrees.at_ = nullptr;
  lists.at_ = reinterpret_cast<ListRecord*>(block);
}

}  // namespace rux
