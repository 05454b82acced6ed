// Storage for the state's big arrays: the node records, the link store's
// chunks, and a large world's neighbour records and tags. Every event reads
// records and lists at random across hundreds of megabytes, so at 10^6 nodes and more much of its time is address
// translation; on Linux a block of 2 MB or more is mapped on a 2 MB boundary
// and marked for transparent huge pages (where the system runs them in
// "madvise" mode, as it often does), which one translation covers 512 times
// as much of. Smaller blocks, and other systems, take the ordinary heap.
#pragma once

#include <cstddef>
#include <new>

namespace rux {

// A block of bytes aligned to align (a power of two); throws std::bad_alloc
// when the memory is refused. ReleaseLarge takes the same bytes and align.
void* AllocateLarge(size_t bytes, size_t align);
void ReleaseLarge(void* block, size_t bytes, size_t align) noexcept;

// Marks the whole 2 MB pages inside [block, block + bytes) for transparent
// huge pages, before they are first written (on Linux; elsewhere, or where
// the system refuses, the pages stay ordinary ones).
void AdviseHugePages(const void* block, size_t bytes) noexcept;

// Releases an array from AllocateLarge, for a std::unique_ptr.
struct LargeBlockDeleter {
  size_t Bytes = 0;
  void operator()(void* block) const noexcept { ReleaseLarge(block, Bytes, alignof(std::max_align_t)); }
};

// A std::vector's allocator that takes its storage from AllocateLarge, on a
// boundary of Align bytes at least (a cache line, say, for arrays read by
// the line).
template <typename T, size_t Align = alignof(T)>
struct LargeBlockAllocator {
  using value_type = T;
  static constexpr size_t kAlign = Align > alignof(T) ? Align : alignof(T);
  template <typename U>
  struct rebind {
    using other = LargeBlockAllocator<U, Align>;
  };
  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U, Align>&) {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLarge(n * sizeof(T), kAlign));
  }
  void deallocate(T* p, size_t n) noexcept { ReleaseLarge(p, n * sizeof(T), kAlign); }
  template <typename U>
  bool operator==(const LargeBlockAllocator<U, Align>&) const { return true; }
  template <typename U>
  bool operator!=(const LargeBlockAllocator<U, Align>&) const { return false; }
};

}  // namespace rux
