#include "threads/team_search.h"

namespace rux {
namespace {

constexpr uint32_t InverseModulo2To32(uint32_t a) {
  uint32_t x = a;  // Newton's iteration doubles the correct low bits each time
  for (int i = 0; i < 5; ++i) x *= 2u - a * x;
  return x;
}

constexpr RandJump kLaneJump = RandJumpFor(kSearchLaneDraws);
constexpr uint32_t kRandInverse = InverseModulo2To32(kRandMultiplier);
static_assert(kRandInverse * kRandMultiplier == 1u, "the source's multiplier is odd");

uint32_t SeedFactorInverse() {
  static const uint32_t inverse = SeedFactor(kStreamModulus - 2);  // Fermat
  return inverse;
}

inline uint32_t SourceValue(uint32_t rand) { return (rand >> 16) & 0x7FFFu; }

// 48271^kSearchLaneDraws: carries a Seed over one lane.
uint64_t LaneFactor() {
  static const uint32_t factor = SeedFactor(kSearchLaneDraws);
  return factor;
}

}  // namespace

StreamState StepBack(StreamState stream) {
  const uint32_t r = SourceValue(stream.RandState);
  const uint32_t diff = stream.Seed >= r ? stream.Seed - r : stream.Seed + kStreamModulus - r;
  return {MulMod(diff, SeedFactorInverse()), (stream.RandState - kRandIncrement) * kRandInverse};
}

// The lanes are written out one by one so that their states stay in
// registers: the four chains of products then overlap.
void PrepareChunk(uint32_t rand, ChunkLanes& lanes) {
  static_assert(kSearchLanes == 4, "four lanes below");
  uint32_t r0 = rand, r1 = kLaneJump.Apply(r0), r2 = kLaneJump.Apply(r1), r3 = kLaneJump.Apply(r2);
  lanes.Rand[0] = r0, lanes.Rand[1] = r1, lanes.Rand[2] = r2, lanes.Rand[3] = r3;
  uint32_t y0 = 0, y1 = 0, y2 = 0, y3 = 0;
  for (int32_t i = 0; i < kSearchLaneDraws; ++i) {
    r0 = r0 * kRandMultiplier + kRandIncrement;
    r1 = r1 * kRandMultiplier + kRandIncrement;
    r2 = r2 * kRandMultiplier + kRandIncrement;
    r3 = r3 * kRandMultiplier + kRandIncrement;
    y0 = NextSeed(y0, SourceValue(r0));
    y1 = NextSeed(y1, SourceValue(r1));
    y2 = NextSeed(y2, SourceValue(r2));
    y3 = NextSeed(y3, SourceValue(r3));
  }
  lanes.Contribution[0] = y0, lanes.Contribution[1] = y1, lanes.Contribution[2] = y2, lanes.Contribution[3] = y3;
  const uint64_t f = LaneFactor();
  lanes.ChunkContribution = FoldMersenne(
      f * FoldMersenne(f * FoldMersenne(f * y0 + y1) + y2) + y3);
}

void GenerateChunkSeeds(const ChunkLanes& lanes, uint32_t seed, uint32_t* seeds) {
  const uint64_t f = LaneFactor();
  uint32_t s0 = seed;
  uint32_t s1 = FoldMersenne(f * s0 + lanes.Contribution[0]);
  uint32_t s2 = FoldMersenne(f * s1 + lanes.Contribution[1]);
  uint32_t s3 = FoldMersenne(f * s2 + lanes.Contribution[2]);
  uint32_t r0 = lanes.Rand[0], r1 = lanes.Rand[1], r2 = lanes.Rand[2], r3 = lanes.Rand[3];
  for (int32_t i = 0; i < kSearchLaneDraws; ++i) {
    r0 = r0 * kRandMultiplier + kRandIncrement;
    r1 = r1 * kRandMultiplier + kRandIncrement;
    r2 = r2 * kRandMultiplier + kRandIncrement;
    r3 = r3 * kRandMultiplier + kRandIncrement;
    s0 = NextSeed(s0, SourceValue(r0));
    s1 = NextSeed(s1, SourceValue(r1));
    s2 = NextSeed(s2, SourceValue(r2));
    s3 = NextSeed(s3, SourceValue(r3));
    seeds[i] = s0;
    seeds[kSearchLaneDraws + i] = s1;
    seeds[2 * kSearchLaneDraws + i] = s2;
    seeds[3 * kSearchLaneDraws + i] = s3;
  }
}

namespace detail {

StreamState StreamBeforeAttempt(StreamState chunkStart, const uint32_t* seeds, uint64_t chunk, int32_t attempt,
                                StreamState start) {
  if (attempt >= 2) {
    const uint64_t draws = 2 * static_cast<uint64_t>(attempt - 1);
    return {seeds[draws - 1], RandJumpFor(draws).Apply(chunkStart.RandState)};
  }
  if (attempt == 1) return chunkStart;
  if (chunk == 0) return start;
  return StepBack(StepBack(chunkStart));
}

}  // namespace detail

TeamSearch::TeamSearch(int threads)
    : Workers(threads),
      RingSize(8192),
      ChunkFactor(SeedFactor(kSearchChunkDraws)) {
  Ring.reset(new ChunkSlot[RingSize]);
  Records.resize(static_cast<size_t>(Workers.Size()));
}

}  // namespace rux
