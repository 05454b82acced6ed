// The random stream: a Park-Miller step (multiplier 48271, modulus 2^31 - 1,
// Schrage's method) that adds one value of a 15-bit linear congruential source
// at every step. The stream is the value StreamState; the generator's state
// holds one and every event draws from it.
#pragma once

#include <cstdint>

#include <rux/rux.h>

namespace rux {

// The 15-bit source: RandState = RandState * 214013 + 2531011 (mod 2^32),
// result (RandState >> 16) & 0x7FFF.
inline uint32_t NextRand(uint32_t& RandState) {
  RandState = RandState * 214013u + 2531011u;
  return (RandState >> 16) & 0x7FFFu;
}

// One Park-Miller step from Seed with the source value r, in 32-bit unsigned
// arithmetic; returns the next Seed.
inline uint32_t NextSeed(uint32_t Seed, uint32_t r) {
  constexpr uint32_t kModulus = 2147483647u, kMultiplier = 48271u;
  constexpr uint32_t kQuotient = kModulus / kMultiplier, kRemainder = kModulus % kMultiplier;
  const uint32_t hi = Seed / kQuotient;
  const uint32_t lo = Seed % kQuotient;
  uint32_t x = r + lo * kMultiplier - hi * kRemainder;
  if (static_cast<int32_t>(x) < 0) x += kModulus;
  return x;
}

// One double in [0, 1); advances stream by one step.
inline double DrawUniform(StreamState& stream) {
  const uint32_t r = NextRand(stream.RandState);
  stream.Seed = NextSeed(stream.Seed, r);
  return static_cast<double>(stream.Seed) / 2147483647.0;
}

// One double in [0, 1) from the module-level stream.
double DrawUniform();

}  // namespace rux
