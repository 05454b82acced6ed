// The random stream: a Park-Miller step (multiplier 48271, modulus 2^31 - 1,
// Schrage's method) that adds one value of a 15-bit linear congruential source
// at every step.
#pragma once

#include <cstdint>

namespace rux {

struct RngStateRecord {
  uint32_t Seed;
  uint32_t Multiplier;
  uint32_t Modulus;
  uint32_t Quotient;
  uint32_t Remainder;
};

// The 15-bit source: RandState = RandState * 214013 + 2531011 (mod 2^32),
// result (RandState >> 16) & 0x7FFF.
uint32_t NextRand(uint32_t& RandState);

// One Park-Miller step from Seed with the source value r, in 32-bit unsigned
// arithmetic; returns the next Seed.
uint32_t NextSeed(uint32_t Seed, uint32_t r);

// One double in [0, 1); advances the module-level stream.
double DrawUniform();

}  // namespace rux
