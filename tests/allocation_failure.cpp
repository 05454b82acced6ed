#include "allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationsUntilFailure{-1};
}

void FailAllocationAfter(long count) { allocationsUntilFailure = count; }

void* operator new(std::size_t size) {
  const long left = allocationsUntilFailure.load();
  if (left == 0) {
    allocationsUntilFailure = -1;
    throw std::bad_alloc();
  }
  if (left > 0) allocationsUntilFailure = left - 1;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// The nothrow form (the generator's memory check reserves through it).
// libstdc++'s own already forwards to the form above; it is spelled out so
// that a sanitizer, which intercepts it, does not pair its block with the
// replaced delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
