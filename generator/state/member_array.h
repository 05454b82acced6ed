// The worlds' member lists (Members and MemberDegrees): a world grows one
// member at a time, and 10^5 worlds of a hundred members each hold most of the
// bytes that are not links. A list grows to the next of the link store's
// capacity classes (about an eighth apart) instead of doubling, so it holds
// about 6% more than its entries where doubling held about a third more; a
// short list grows in place where the heap can extend its block (realloc),
// which is also where the blocks it outgrows go back to. A list longer than
// the tabled short ones has a block of its own that starts on a cache line
// (a world that large keeps a sum tree whose groups of 16 degrees are then
// one line each; in huge pages from 2 MB on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/large_blocks.h"
#include "state/link_store.h"

namespace rux {

// One list of a world, in member order, read as an array; it owns its block.
class MemberArray {
 public:
  using value_type = int32_t;
  using iterator = int32_t*;
  using const_iterator = const int32_t*;

  MemberArray() = default;
  MemberArray(MemberArray&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  MemberArray& operator=(MemberArray&& other) noexcept {
    if (this != &other) {
      ReleaseOwnBlock();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  MemberArray(const MemberArray&) = delete;
  MemberArray& operator=(const MemberArray&) = delete;
  ~MemberArray() { ReleaseOwnBlock(); }

  int32_t* data() { return data_; }
  const int32_t* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  int32_t& operator[](size_t i) { return data_[i]; }
  int32_t operator[](size_t i) const { return data_[i]; }
  int32_t back() const { return data_[size_ - 1]; }
  int32_t* begin() { return data_; }
  int32_t* end() { return data_ + size_; }
  const int32_t* begin() const { return data_; }
  const int32_t* end() const { return data_ + size_; }

  // Lists longer than this have a block of their own.
  static constexpr uint32_t kLongestInHeap = 229;

 private:
  friend void AppendToArray(MemberArray& a, int32_t value);
  void Grow();
  void ReleaseOwnBlock() noexcept;

  int32_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};
static_assert(sizeof(MemberArray) == sizeof(int32_t*) + 8, "a pointer and two counts");

bool operator==(const MemberArray& a, const std::vector<int32_t>& b);
inline bool operator==(const std::vector<int32_t>& b, const MemberArray& a) { return a == b; }

// Appends value at the end of list a.
inline void AppendToArray(MemberArray& a, int32_t value) {
  if (a.size_ == a.capacity_) a.Grow();
  a.data_[a.size_++] = value;
}

}  // namespace rux
