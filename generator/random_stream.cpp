#include "random_stream.h"

#include <stdexcept>

namespace rux {
namespace {

constexpr uint32_t kModulus = kStreamModulus;

// The module-level stream, set to its load values when the library is loaded.
StreamState ModuleStream = LoadStreamState;

}  // namespace

double DrawUniform() { return DrawUniform(ModuleStream); }

uint32_t SeedFactor(uint64_t k) {
  uint32_t result = 1, power = 48271u;
  for (; k != 0; k >>= 1, power = MulMod(power, power))
    if (k & 1) result = MulMod(result, power);
  return result;
}

RandJump RandJumpFor(uint64_t k) {
  // Square-and-multiply on the affine map x -> x * 214013 + 2531011.
  RandJump result{1u, 0u}, step{214013u, 2531011u};
  for (; k != 0; k >>= 1) {
    if (k & 1) result = {result.Mul * step.Mul, result.Add * step.Mul + step.Add};
    step = {step.Mul * step.Mul, step.Add * step.Mul + step.Add};
  }
  return result;
}

StreamState AdvanceStream(StreamState stream, uint64_t k) {
  for (uint64_t i = 0; i < k; ++i) stream.Seed = NextSeed(stream.Seed, NextRand(stream.RandState));
  return stream;
}

// v mod (2^31 - 1) for v < 2^63: two folds leave at most M + 3.
inline uint32_t Fold63(uint64_t v) {
  v = (v & kStreamModulus) + (v >> 31);
  v = (v & kStreamModulus) + (v >> 31);
  return static_cast<uint32_t>(v >= kStreamModulus ? v - kStreamModulus : v);
}

void FillSeeds(StreamState& stream, uint32_t* seeds, int count) {
  // Powers of the multiplier modulo M.
  constexpr uint64_t a1 = 48271u;
  constexpr uint64_t a2 = a1 * a1 % kStreamModulus;
  constexpr uint64_t a3 = a2 * a1 % kStreamModulus;
  constexpr uint64_t a4 = a3 * a1 % kStreamModulus;
  // The source's four next states, each from the current one (mod 2^32).
  constexpr uint32_t m1 = 214013u, c1 = 2531011u;
  constexpr uint32_t m2 = m1 * m1, c2 = c1 * m1 + c1;
  constexpr uint32_t m3 = m2 * m1, c3 = c2 * m1 + c1;
  constexpr uint32_t m4 = m3 * m1, c4 = c3 * m1 + c1;
  uint32_t x = stream.Seed, state = stream.RandState;
  for (int k = 0; k < count; k += 4) {
    const uint64_t r1 = ((state * m1 + c1) >> 16) & 0x7FFFu;
    const uint64_t r2 = ((state * m2 + c2) >> 16) & 0x7FFFu;
    const uint64_t r3 = ((state * m3 + c3) >> 16) & 0x7FFFu;
    const uint64_t r4 = ((state * m4 + c4) >> 16) & 0x7FFFu;
    state = state * m4 + c4;
    // y(j) unreduced: below 2^48, so a(j) x + y(j) stays below 2^63.
    const uint64_t y2 = a1 * r1 + r2;
    const uint64_t y3 = a2 * r1 + a1 * r2 + r3;
    const uint64_t y4 = a3 * r1 + a2 * r2 + a1 * r3 + r4;
    seeds[k] = Fold63(a1 * x + r1);
    seeds[k + 1] = Fold63(a2 * x + y2);
    seeds[k + 2] = Fold63(a3 * x + y3);
    x = seeds[k + 3] = Fold63(a4 * x + y4);
  }
  stream = {x, state};
}

std::string CheckStreamState(StreamState state) {
  // A larger Seed would break the bounds of the step.
  if (state.Seed > kModulus - 1) return "Seed must lie in 0 .. 2147483646";
  return {};
}

StreamState GetStreamState() { return ModuleStream; }

void SetStreamState(StreamState state) {
  const std::string problem = CheckStreamState(state);
  if (!problem.empty()) throw std::invalid_argument(problem);
  ModuleStream = state;
}

}  // namespace rux
