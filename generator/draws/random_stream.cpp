#include "draws/random_stream.h"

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

StreamState AdvanceStream(StreamState stream, uint64_t k) {
  for (uint64_t i = 0; i < k; ++i) stream.Seed = NextSeed(stream.Seed, NextRand(stream.RandState));
  return stream;
}

void FillSeeds(StreamState& stream, uint32_t* seeds, int count) {
  constexpr uint32_t a1 = 48271u;
  constexpr uint32_t a2 = static_cast<uint32_t>(uint64_t{a1} * a1 % kStreamModulus);
  constexpr uint32_t a3 = static_cast<uint32_t>(uint64_t{a2} * a1 % kStreamModulus);
  constexpr uint32_t a4 = static_cast<uint32_t>(uint64_t{a3} * a1 % kStreamModulus);
  uint32_t x = stream.Seed, state = stream.RandState;
  for (int k = 0; k < count; k += 4) {
    const uint32_t y1 = NextRand(state);
    const uint32_t y2 = NextSeed(y1, NextRand(state));
    const uint32_t y3 = NextSeed(y2, NextRand(state));
    const uint32_t y4 = NextSeed(y3, NextRand(state));
    seeds[k] = FoldMersenne(uint64_t{a1} * x + y1);
    seeds[k + 1] = FoldMersenne(uint64_t{a2} * x + y2);
    seeds[k + 2] = FoldMersenne(uint64_t{a3} * x + y3);
    x = seeds[k + 3] = FoldMersenne(uint64_t{a4} * x + y4);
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
