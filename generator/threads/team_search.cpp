/*
 * Walks a random stream backwards and makes the Seeds of one search chunk. PrepareChunk needs only
 * the source state, so it can run before the chunk's starting Seed is known; GenerateChunkSeeds
 * needs both. StreamBeforeAttempt turns a hit into the state where the caller resumes.
 */
#include "threads/team_search.h"

#include "draws/seed_lanes.h"

namespace rux {
namespace {

// For odd a, a * a is 1 modulo 8, so x starts with 3 correct bits, then has 6, 12, 24, 48.
constexpr uint32_t InverseModulo2To32(uint32_t a) {
  uint32_t x = a;  // Newton's iteration doubles the correct low bits each time
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

constexpr uint32_t kRandInverse = InverseModulo2To32(kRandMultiplier);
static_assert(kRandInverse * kRandMultiplier == 1u, "the source's multiplier is odd");

uint32_t SeedFactorInverse() {
  static const uint32_t inverse = SeedFactor(kStreamModulus - 2);  // Fermat
  return inverse;
}

inline uint32_t SourceValue(uint32_t rand) { return (rand >> 16) & 0x7FFFu; }

}  // namespace

StreamState StepBack(StreamState stream) {
  const uint32_t r = SourceValue(stream.RandState);
  const uint32_t diff = stream.Seed >= r ? stream.Seed - r : stream.Seed + kStreamModulus - r;
  return {MulMod(diff, SeedFactorInverse()), (stream.RandState - kRandIncrement) * kRandInverse};
}

void PrepareChunk(uint32_t rand, ChunkLanes& lanes) {
  lanes.Rand = rand;
  lanes.ChunkContribution = BlockContribution(rand, kSearchChunkDraws);
}

void GenerateChunkSeeds(const ChunkLanes& lanes, uint32_t seed, uint32_t* seeds) {
  StreamState stream{seed, lanes.Rand};
  FillSeeds(stream, seeds, kSearchChunkDraws);
}

namespace detail {

StreamState StreamBeforeAttempt(StreamState chunkStart, const uint32_t* seeds, uint64_t chunk, int32_t attempt,
                                StreamState start) {
  if (attempt >= 2) {
    // For attempt 3, draws is 4: seeds[3] is the Seed after attempt 1, so attempt 2 gets replayed.
    const uint64_t draws = 2 * static_cast<uint64_t>(attempt - 1);
    return {seeds[draws - 1], RandJumpFor(draws).Apply(chunkStart.RandState)};
  }
  if (attempt == 1) return chunkStart;
  if (chunk == 0) return start;
  return StepBack(StepBack(chunkStart));
}

}  // namespace detail

// Threads start while Workers is initialized, before Ring exists; their idle work uses only Ahead,
// which is declared earlier and so already constructed.
TeamSearch::TeamSearch(int threads)
    : Workers(threads, nullptr,
              [](void* ahead) { return static_cast<SeedsAhead*>(ahead)->MakeBlock(); },
              &Ahead),
      RingSize(8192),
      ChunkFactor(SeedFactor(kSearchChunkDraws)) {
  Ring.reset(new ChunkSlot[RingSize]);
  Records.resize(static_cast<size_t>(Workers.Size()));
}

}  // namespace rux
