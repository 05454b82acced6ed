// The up-front memory check of a call: a lower bound of what its state will
// hold at the least, reserved once before anything is allocated or drawn.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "state/network_state.h"
#include "state/memory_check.h"
#include <rux/rux.h>

namespace rux {
namespace {

std::string TooLargeMessage(int64_t NetSize, uint64_t bytes) {
  // Through a signed count of KiB: a 32-bit x86 build converts an unsigned
  // 64-bit number with an x87 addition, whose rounding the caller's x87
  // precision would decide.
  const double MiB = static_cast<double>(static_cast<int64_t>(bytes >> 10)) / 1024.0;
  char text[200];
  std::snprintf(text, sizeof text,
                "a network of NetSize = %lld nodes needs at least %.1f %s, more than the system lets this "
                "process reserve",
                static_cast<long long>(NetSize), MiB >= 1024.0 ? MiB / 1024.0 : MiB, MiB >= 1024.0 ? "GiB" : "MiB");
  return text;
}

}  // namespace

NetworkTooLarge::NetworkTooLarge(int64_t NetSize, uint64_t bytes) : Message(TooLargeMessage(NetSize, bytes)) {}

uint64_t NetworkTooLarge::MinimumBytes(int64_t NetSize, int64_t NpLW) {
  if (NetSize <= 0) return 0;
  // Per node: its record (NodeRecord: world and position), and its entries
  // in its world's Members, MemberDegrees (which holds its degree) and
  // MemberLists (ListRecord: pick flag and where its list lives). Unless
  // every world is a single node (no link at all), every node ends with at
  // least one link end in its neighbour list.
  uint64_t perNode = sizeof(NodeRecord) + sizeof(ListRecord) + 2 * sizeof(int32_t);
  if (NpLW >= 2) perNode += sizeof(int32_t);
  const uint64_t nodes = static_cast<uint64_t>(NetSize);
  if (nodes > std::numeric_limits<uint64_t>::max() / perNode) return std::numeric_limits<uint64_t>::max();
  return nodes * perNode;
}

void CheckNetworkFits(int64_t NetSize, int64_t NpLW) {
  const uint64_t bytes = NetworkTooLarge::MinimumBytes(NetSize, NpLW);
  if (bytes > std::numeric_limits<size_t>::max()) throw NetworkTooLarge(NetSize, bytes);
  // Reserved and released untouched: only whether the system hands it out
  // counts, which costs no more than mapping and unmapping the block. The
  // throwing form, so that a program that replaces operator new and delete
  // (to count or to fail allocations) sees a matching pair.
  void* block = nullptr;
  try {
    block = ::operator new(static_cast<size_t>(bytes));
  } catch (const std::bad_alloc&) {
    throw NetworkTooLarge(NetSize, bytes);
  }
#if defined(__GNUC__)
  asm volatile("" : : "r"(block) : "memory");  // keeps the pair from being optimised away
#endif
  ::operator delete(block);
}

}  // namespace rux
