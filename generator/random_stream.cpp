#include "random_stream.h"

#include <stdexcept>

#include "rux.h"

namespace rux {
namespace {

constexpr uint32_t kMultiplier = 48271u;
constexpr uint32_t kModulus = 2147483647u;

// Module-level stream, set to its load values when the library is loaded.
RngStateRecord RngState = {LoadStreamState.Seed, kMultiplier, kModulus, kModulus / kMultiplier,
                           kModulus % kMultiplier};
uint32_t RandState = LoadStreamState.RandState;

}  // namespace

uint32_t NextRand(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return (state >> 16) & 0x7FFFu;
}

uint32_t NextSeed(uint32_t Seed, uint32_t r) {
  // The constants never change; spelling them as such lets the compiler
  // replace the division.
  constexpr uint32_t kQuotient = kModulus / kMultiplier, kRemainder = kModulus % kMultiplier;
  const uint32_t hi = Seed / kQuotient;
  const uint32_t lo = Seed % kQuotient;
  uint32_t x = r + lo * kMultiplier - hi * kRemainder;
  if (static_cast<int32_t>(x) < 0) x += kModulus;
  return x;
}

double DrawUniform() {
  const uint32_t r = NextRand(RandState);
  RngState.Seed = NextSeed(RngState.Seed, r);
  return static_cast<double>(RngState.Seed) / 2147483647.0;
}

StreamState GetStreamState() { return {RngState.Seed, RandState}; }

void SetStreamState(StreamState state) {
  if (state.Seed > kModulus - 1)
    throw std::invalid_argument("Seed must lie in 0 .. 2147483646");
  RngState.Seed = state.Seed;
  RandState = state.RandState;
}

}  // namespace rux
