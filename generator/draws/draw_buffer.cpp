#include "draws/draw_buffer.h"

#include <algorithm>
#include <cstring>

#include "draws/random_stream.h"

namespace rux {
namespace {

// Blocks are made in multiples of the widest lanes' unit (32 lanes, 8 steps).
constexpr int32_t kLaneUnit = 256;

// The source's jumps over k draws for every k the buffer holds, as two
// tables of 64 (k = 64 high + low), so that a position's source state takes
// two affine steps instead of a square-and-multiply loop.
constexpr int32_t kMostHeld = 2 * DrawBuffer::kMostAhead;
struct JumpTables {
  RandJump Low[64];
  RandJump High[kMostHeld / 64 + 1];
  constexpr JumpTables() : Low(), High() {
    for (int k = 0; k < 64; ++k) Low[k] = RandJumpFor(static_cast<uint64_t>(k));
    for (int k = 0; k <= kMostHeld / 64; ++k) High[k] = RandJumpFor(64 * static_cast<uint64_t>(k));
  }
};
constexpr JumpTables kJumps;

// The source state k draws after rand (k at most kMostHeld).
inline uint32_t SourceAfter(uint32_t rand, int32_t k) {
  return kJumps.Low[k % 64].Apply(kJumps.High[k / 64].Apply(rand));
}

}  // namespace

StreamState DrawBuffer::Position() const {
  if (cursor_ == 0) return start_;
  if (cursor_ == size_) return end_;
  return {seeds_[cursor_ - 1], SourceAfter(start_.RandState, cursor_)};
}

void DrawBuffer::MoveTo(const StreamState& stream) {
  // The events in between took a few draws by stepping: the source's state
  // tells how many, and the Seed there confirms it.
  const uint32_t steps = RandDistance(start_.RandState, stream.RandState);
  if (steps >= static_cast<uint32_t>(cursor_) && steps <= static_cast<uint32_t>(size_) &&
      stream.Seed == (steps == 0 ? start_.Seed : seeds_[steps - 1])) {
    cursor_ = static_cast<int32_t>(steps);
    return;
  }
  start_ = end_ = stream;
  size_ = cursor_ = 0;
  taken_ = 0;
}

const uint32_t* DrawBuffer::Next(int32_t count) {
  const int32_t kept = size_ - cursor_;
  if (kept >= count) return seeds_.data() + cursor_;
  if (seeds_.empty()) seeds_.resize(2 * static_cast<size_t>(kMostAhead));
  if (cursor_ > 0) {
    start_ = Position();
    std::memmove(seeds_.data(), seeds_.data() + cursor_, sizeof(uint32_t) * static_cast<size_t>(kept));
    size_ = kept;
    cursor_ = 0;
  }
  int32_t make = (count - kept + 3) / 4 * 4;
  // As many as the searches took since the start, in whole lane stretches.
  const int32_t usual =
      static_cast<int32_t>(std::min<int64_t>(kMostAhead, (taken_ + kLaneUnit - 1) / kLaneUnit * kLaneUnit));
  make = std::max(make, usual);
  FillSeeds(end_, seeds_.data() + size_, make);
  size_ += make;
  return seeds_.data();
}

}  // namespace rux
