#include "threads/seeds_ahead.h"

#include <new>

#include "draws/seed_lanes.h"
#include "threads/worker_team.h"

namespace rux {

// Without room for the Seeds (an address-space limit), nothing is made ahead
// and every search makes its own draws: the network is the same.
SeedsAhead::SeedsAhead()
    : Seeds(new (std::nothrow) uint32_t[kBlocks * kBlockDraws + kReadPast]()),
      Blocks(new (std::nothrow) Block[kBlocks]),
      BlockFactor(SeedFactor(kBlockDraws)) {}

bool SeedsAhead::Hold() {
  if (!Seeds || !Blocks) return false;
  int inside = Inside.load(std::memory_order_relaxed);
  while (inside >= 0)
    if (Inside.compare_exchange_weak(inside, inside + 1, std::memory_order_acquire, std::memory_order_relaxed))
      return true;
  return false;
}

bool SeedsAhead::MakeBlock() {
  const uint64_t asked = Requested.load(std::memory_order_acquire);
  if (asked == 0 || !Seeds || !Blocks) return false;
  if (asked != Started.load(std::memory_order_relaxed)) {
    // A new start: set up once nobody holds the Seeds of the last one.
    int none = 0;
    if (!Inside.compare_exchange_strong(none, -1, std::memory_order_acquire, std::memory_order_relaxed)) return false;
    const uint64_t start = Requested.load(std::memory_order_acquire);
    From = Unpack(start);
    ++Epoch;
    NextBlock.store(0, std::memory_order_relaxed);
    Contiguous.store(0, std::memory_order_relaxed);
    Chained.store(0, std::memory_order_relaxed);
    Blocks[0].Start.store(Epoch << 32 | From.Seed, std::memory_order_relaxed);
    Started.store(start, std::memory_order_relaxed);
    Inside.store(0, std::memory_order_release);
    return true;
  }
  if (NextBlock.load(std::memory_order_relaxed) >= kBlocks || !Hold()) return false;
  const SeedsAhead::Held held{*this};
  const uint64_t block = NextBlock.fetch_add(1, std::memory_order_relaxed);
  if (block >= kBlocks) return false;
  const uint64_t epoch = Epoch;
  const uint32_t rand = RandJumpFor(block * kBlockDraws).Apply(From.RandState);
  Blocks[block].Contribution.store(epoch << 32 | BlockContribution(rand, kBlockDraws), std::memory_order_release);
  // The Seed at the block's start. Every block before this one has been
  // claimed by a producer that publishes its contribution before it waits,
  // so the wait ends; a block is never left half made, or the blocks after
  // it would never count as ready.
  uint32_t seed = 0;
  SpinUntil([&] { return StartOf(block, epoch, seed); }, 4096);
  StreamState stream{seed, rand};
  FillSeeds(stream, Seeds.get() + block * kBlockDraws, kBlockDraws);
  // Sequentially consistent: of two producers whose blocks finish at once,
  // the one that stores last sees the other's block ready or its count moved,
  // so no ready block is left uncounted.
  Blocks[block].Ready.store(epoch);
  for (uint64_t c = Contiguous.load(); c < kBlocks && Blocks[c].Ready.load() == epoch;)
    if (Contiguous.compare_exchange_weak(c, c + 1)) ++c;
  return true;
}

bool SeedsAhead::StartOf(uint64_t block, uint64_t epoch, uint32_t& seed) {
  uint64_t chained = Chained.load(std::memory_order_acquire);
  if (chained < block) {
    // Carry the start Seeds forward over the contributions out so far; the
    // values are the same whoever computes them.
    uint64_t at = chained;
    uint64_t start = Blocks[at].Start.load(std::memory_order_acquire);
    if (start >> 32 != epoch) return false;
    uint32_t x = static_cast<uint32_t>(start);
    while (at + 1 < kBlocks) {
      const uint64_t y = Blocks[at].Contribution.load(std::memory_order_acquire);
      if (y >> 32 != epoch) break;
      x = FoldMersenne(uint64_t{BlockFactor} * x + static_cast<uint32_t>(y));
      ++at;
      Blocks[at].Start.store(epoch << 32 | x, std::memory_order_release);
    }
    while (chained < at && !Chained.compare_exchange_weak(chained, at, std::memory_order_acq_rel)) {
    }
    if (at < block) return false;
  }
  const uint64_t start = Blocks[block].Start.load(std::memory_order_acquire);
  if (start >> 32 != epoch) return false;
  seed = static_cast<uint32_t>(start);
  return true;
}

int64_t SeedsAhead::PositionOf(StreamState stream) const {
  if (Epoch == 0) return -1;
  const uint32_t steps = RandDistance(From.RandState, stream.RandState);
  if (steps == 0) return stream.Seed == From.Seed ? 0 : -1;
  if (steps > ReadyDraws()) return -1;
  // The source is at stream's state after `steps` draws from From; the Seed
  // there settles it.
  return Seeds[steps - 1] == stream.Seed ? static_cast<int64_t>(steps) : -1;
}

void SeedsAhead::ResumeUnlessAhead(StreamState stream) {
  if (Hold()) {
    const int64_t at = PositionOf(stream);
    const bool ahead = at >= 0 && static_cast<uint64_t>(at) < kBlocks * kBlockDraws / 2;
    Release();
    if (ahead) return;
  }
  Resume(stream);
}

StreamState SeedsAhead::StreamAt(uint64_t position) const {
  if (position == 0) return From;
  return {Seeds[position - 1], RandJumpFor(position).Apply(From.RandState)};
}

}  // namespace rux
