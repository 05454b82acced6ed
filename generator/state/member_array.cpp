#include "state/member_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace rux {
namespace {

constexpr size_t kLineAlign = 64;

static_assert(LinkStore::Capacity(LinkStore::ClassOf(MemberArray::kLongestInHeap)) ==
                  static_cast<int32_t>(MemberArray::kLongestInHeap),
              "the longest list in the heap fills its class");

}  // namespace

void MemberArray::ReleaseOwnBlock() noexcept {
  if (capacity_ > kLongestInHeap)
    ReleaseLarge(data_, size_t{capacity_} * sizeof(int32_t), kLineAlign);
  else
    std::free(data_);
}

bool operator==(const MemberArray& a, const std::vector<int32_t>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

void MemberArray::Grow() {
  const uint32_t capacity = static_cast<uint32_t>(LinkStore::Capacity(LinkStore::ClassOf(size_ + 1)));
  if (capacity <= kLongestInHeap) {
    void* block = std::realloc(data_, size_t{capacity} * sizeof(int32_t));
    if (block == nullptr) throw std::bad_alloc();
    data_ = static_cast<int32_t*>(block);
    capacity_ = capacity;
    return;
  }
  int32_t* block = static_cast<int32_t*>(AllocateLarge(size_t{capacity} * sizeof(int32_t), kLineAlign));
  if (size_ > 0) std::memcpy(block, data_, size_t{size_} * sizeof(int32_t));
  ReleaseOwnBlock();
  data_ = block;
  capacity_ = capacity;
}

}  // namespace rux
