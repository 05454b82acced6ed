/*
 * Chooses between two sources of memory by size and alignment. On Linux a block of at least 2 MB,
 * with an alignment up to that, is mapped directly, and the rest comes from operator new; other
 * systems use operator new throughout. No record of the choice is kept: ReleaseLarge repeats the
 * test, so it needs the bytes and align the block was allocated with.
 */
#include "state/large_blocks.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rux {
namespace {

void* AllocateSmall(size_t bytes, size_t align) {
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(bytes, std::align_val_t(align));
  return ::operator new(bytes);
}

// Repeats the alignment test of AllocateSmall, since memory from the aligned operator new must go
// back through the aligned operator delete.
void ReleaseSmall(void* block, size_t align) noexcept {
  if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    ::operator delete(block, std::align_val_t(align));
  else
    ::operator delete(block);
}

}  // namespace

#ifdef __linux__
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// The mask works because kHugePage is a power of two; 3 MB becomes 4 MB, and 4 MB stays.
size_t RoundedUp(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* AllocateLarge(size_t bytes, size_t align) {
  if (bytes < kHugePage || align > kHugePage) return AllocateSmall(bytes, align);
  // Keeps the sums below from wrapping: rounding up adds less than one huge page, and the room for
  // alignment adds one more.
  if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Mapped with a huge page of room, then cut to the 2 MB boundaries.
  const size_t size = RoundedUp(bytes);
  void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  // For a size of 4 MB mapped at 3 MB, the mapping ends at 9 MB: aligned is 4 MB, and the pieces
  // from 3 to 4 and from 8 to 9 are unmapped. A start already on a boundary loses only the last 2
  // MB.
  const uintptr_t aligned = (start + kHugePage - 1) & ~static_cast<uintptr_t>(kHugePage - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* block = reinterpret_cast<void*>(aligned);
  AdviseHugePages(block, size);
  return block;
}

void AdviseHugePages(const void* block, size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  // Rounds inwards, so memory outside the block is never marked: 4 MB starting at 3 MB marks only
  // 4 to 6 MB. Without a whole page inside, last does not pass first and nothing is done.
  const uintptr_t first = (start + kHugePage - 1) & ~static_cast<uintptr_t>(kHugePage - 1);
  const uintptr_t last = (start + bytes) & ~static_cast<uintptr_t>(kHugePage - 1);
  if (last > first) (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

void ReleaseLarge(void* block, size_t bytes, size_t align) noexcept {
  if (block == nullptr) return;
  // The same test as in AllocateLarge. A mapped block is then unmapped at its rounded size, which
  // is what was left after the ends were cut.
  if (bytes < kHugePage || align > kHugePage) {
    ReleaseSmall(block, align);
    return;
  }
  ::munmap(block, RoundedUp(bytes));
}

#else

void* AllocateLarge(size_t bytes, size_t align) { return AllocateSmall(bytes, align); }
void AdviseHugePages(const void*, size_t) noexcept {}
// The size is not needed here, as every block came from AllocateSmall.
void ReleaseLarge(void* block, size_t, size_t align) noexcept {
  if (block != nullptr) ReleaseSmall(block, align);
}

#endif

}  // namespace rux
