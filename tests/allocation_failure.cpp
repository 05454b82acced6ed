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

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
