#include "random_stream.h"

#include <stdexcept>

namespace rux {
namespace {

constexpr uint32_t kModulus = 2147483647u;

// The module-level stream, set to its load values when the library is loaded.
StreamState ModuleStream = LoadStreamState;

}  // namespace

double DrawUniform() { return DrawUniform(ModuleStream); }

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
