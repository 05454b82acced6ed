// The random stream: a Park-Miller step (multiplier 48271, modulus 2^31 - 1)
// that adds one value of a 15-bit linear congruential source at every step.
// The stream is the value StreamState; the generator's state holds one and
// every event draws from it.
#pragma once

#include <cstdint>

#include <rux/rux.h>

namespace rux {

// The 15-bit source: RandState = RandState * 214013 + 2531011 (mod 2^32),
// result (RandState >> 16) & 0x7FFF.
constexpr uint32_t kRandMultiplier = 214013u, kRandIncrement = 2531011u;
inline uint32_t NextRand(uint32_t& RandState) {
  RandState = RandState * kRandMultiplier + kRandIncrement;
  return (RandState >> 16) & 0x7FFFu;
}

constexpr uint32_t kStreamModulus = 2147483647u;  // 2^31 - 1

// One Park-Miller step from Seed with the source value r: the next Seed.
// Schrage's form r + lo * 48271 - hi * 3399 (+ M when negative) is congruent
// to 48271 * Seed + r modulo M = 2^31 - 1 and, for Seed < M and r < 2^15,
// already lies in [0, M); so it equals (48271 * Seed + r) mod M, which one
// 64-bit product and one fold of the bits above 2^31 give exactly (the
// product stays below 2^47).
inline uint32_t NextSeed(uint32_t Seed, uint32_t r) {
  const uint64_t t = uint64_t{Seed} * 48271u + r;
  uint64_t x = (t & kStreamModulus) + (t >> 31);  // 2^31 = 1 (mod M)
  if (x >= kStreamModulus) x -= kStreamModulus;
  return static_cast<uint32_t>(x);
}

// Jump-ahead. The step is (48271 x + r) mod M; being affine, k steps from x
// give (48271^k x + y) mod M, where y is the same recurrence started from 0 on
// the same r values; that lets a block of the stream be generated without its
// predecessors' Seeds.

// v mod (2^31 - 1) for v < 2^62.
inline uint32_t FoldMersenne(uint64_t v) {
  v = (v & kStreamModulus) + (v >> 31);
  v = (v & kStreamModulus) + (v >> 31);
  return static_cast<uint32_t>(v >= kStreamModulus ? v - kStreamModulus : v);
}

// (a * b) mod (2^31 - 1) for a, b below 2^31.
inline uint32_t MulMod(uint32_t a, uint32_t b) { return FoldMersenne(static_cast<uint64_t>(a) * b); }

// 48271^k mod (2^31 - 1): the factor k steps apply to a Seed.
uint32_t SeedFactor(uint64_t k);

// The 15-bit source's state after k steps is RandState * Mul + Add (mod 2^32).
struct RandJump {
  uint32_t Mul;
  uint32_t Add;
  constexpr uint32_t Apply(uint32_t RandState) const { return RandState * Mul + Add; }
};
// Square-and-multiply on the affine map x -> x * kRandMultiplier + kRandIncrement.
constexpr RandJump RandJumpFor(uint64_t k) {
  RandJump result{1u, 0u}, step{kRandMultiplier, kRandIncrement};
  for (; k != 0; k >>= 1) {
    if (k & 1) result = {result.Mul * step.Mul, result.Add * step.Mul + step.Add};
    step = {step.Mul * step.Mul, step.Add * step.Mul + step.Add};
  }
  return result;
}

// The k for which k steps of the 15-bit source lead from `from` to `to`,
// modulo 2^32. The source has full period 2^32, so the low i bits of its state
// repeat every 2^i steps and 2^i steps flip bit i: fixing the bits from the
// lowest up finds k.
uint32_t RandDistance(uint32_t from, uint32_t to);

// The Seeds of the next count draws (count a multiple of 4) into seeds, and
// the stream advanced past them. Four Seeds come from one Seed at a time,
// x(k+j) = (48271^j x(k) + y(j)) mod M with y the recurrence from 0 on the
// same source values, so the dependency chain is one product per four draws.
void FillSeeds(StreamState& stream, uint32_t* seeds, int count);

// The draw a Seed stands for: Seed / (2^31 - 1), a double in [0, 1).
inline double DrawFromSeed(uint32_t Seed) { return static_cast<double>(Seed) / 2147483647.0; }

// One double in [0, 1); advances stream by one step.
inline double DrawUniform(StreamState& stream) {
  const uint32_t r = NextRand(stream.RandState);
  stream.Seed = NextSeed(stream.Seed, r);
  return DrawFromSeed(stream.Seed);
}

}  // namespace rux
