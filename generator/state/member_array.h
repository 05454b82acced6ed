// The worlds' member lists (Members, and beside it MemberDegrees and
// MemberLists, in one block): a world grows one member at a time, and 10^5
// worlds of a hundred members each hold most of the bytes that are not links.
// A list grows by about a sixteenth (by four members up to 16) instead of
// doubling, so it holds about 3% more than its entries where doubling held
// about a third more; a short list grows in place where the heap can extend
// its block (realloc), which is also where the blocks it outgrows go back
// to. A list of more than 229 members has a block of its own that starts on
// a cache line, and so does each of its columns (a world that large keeps a
// sum tree whose groups of 16 degrees are then one line each; in huge pages
// from 2 MB on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/large_blocks.h"
#include "state/link_store.h"

namespace rux {

// A column of a world's members beside Members (their degrees, their list
// records): entry k belongs to the member at position k. It lies in Members'
// block, which places and moves it.
template <typename T>
class MemberColumn {
 public:
  T* data() { return at_; }
  const T* data() const { return at_; }
  T& operator[](size_t i) { return at_[i]; }
  const T& operator[](size_t i) const { return at_[i]; }

 private:
  friend class MemberArray;
  T* at_ = nullptr;
};

// A world's members in joining order, read as an array of ids; it owns one
// block that holds, after the ids, the column of their degrees and the
// column of their list records, all three grown together. A choice that
// gives a position then finds the member's id, degree and list record at
// the same index of one block.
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

  // Appends a member: its id here, its degree and list record at the same
  // position of this array's columns.
  void Append(int32_t id, int32_t degree, const ListRecord& list, MemberColumn<int32_t>& degrees,
              MemberColumn<ListRecord>& lists) {
    if (size_ == capacity_) Grow(degrees, lists);
    data_[size_] = id;
    degrees.at_[size_] = degree;
    lists.at_[size_] = list;
    ++size_;
  }

  // Keeps the list records alone, in a block of their exact size, and
  // releases the ids and degrees: the array is then empty, and lists the
  // only column left.
  void KeepListsOnly(MemberColumn<int32_t>& degrees, MemberColumn<ListRecord>& lists);

  // Bytes of the block.
  size_t BlockBytes() const;
  // The capacity of the block of size members.
  static uint32_t CapacityFor(uint32_t size);
  static constexpr uint32_t kFinestStep = 16;

  // Lists whose capacity passes this have a block of their own.
  static constexpr uint32_t kLongestInHeap = 229;

 private:
  void Grow(MemberColumn<int32_t>& degrees, MemberColumn<ListRecord>& lists);
  void ReleaseOwnBlock() noexcept;

  int32_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};
static_assert(sizeof(MemberArray) == sizeof(int32_t*) + 8, "a pointer and two counts");

bool operator==(const MemberArray& a, const std::vector<int32_t>& b);
inline bool operator==(const std::vector<int32_t>& b, const MemberArray& a) { return a == b; }

}  // namespace rux
