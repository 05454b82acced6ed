// Test builds of the gateway only: replaces operator new of the module so that
// one chosen allocation of a call fails. When a call starts, the gateway calls
// ArmInjectedFailures, which reads RUX_FAIL_ALLOCATION: K > 0 makes the K-th
// allocation of that call throw std::bad_alloc; unset or 0 fails none. A test
// host disarms it when the call is over.
// In a test program, where every allocation of the process comes here,
// LiveBlocks tells how many blocks are allocated and not yet released, and
// the byte counts how much memory they take.
#include "injected_failures.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
long FailAt = 0;
long Allocations = 0;
long Live = 0;
size_t Bytes = 0;
size_t Peak = 0;
}  // namespace

long LiveBlocks() { return Live; }
long AllocationsSinceArmed() { return Allocations; }
size_t LiveBytes() { return Bytes; }
size_t PeakBytesSinceArmed() { return Peak; }

void ArmInjectedFailures() {
  const char* text = std::getenv("RUX_FAIL_ALLOCATION");
  FailAt = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  Allocations = 0;
  Peak = Bytes;
}

void DisarmInjectedFailures() { FailAt = 0; }

void* operator new(std::size_t size) {
  if (++Allocations == FailAt) throw std::bad_alloc();
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) throw std::bad_alloc();
  ++Live;
  Bytes += malloc_usable_size(block);
  if (Bytes > Peak) Peak = Bytes;
  return block;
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
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
  if (block != nullptr) {
    --Live;
    Bytes -= malloc_usable_size(block);
  }
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
