/*
 * Turns a seed= argument into the state a fresh stream starts from. An int becomes the Seed
 * itself, while a NumPy or standard library random source supplies a job number, which JobIndex
 * checks and JobState maps to a state.
 */
#include "seeds.h"

#include <stdexcept>
#include <string>

#include "generation.h"

namespace py = pybind11;

namespace ruxpy {
namespace {

constexpr uint64_t kModulus = 2147483647;  // 2^31 - 1, a prime
constexpr uint64_t kJobMultiplier = 1327217885;

bool IsInstanceOf(py::handle value, const char* module, const char* name) {
  // Only a module that is already imported can have made value.
  const py::dict modules = py::module_::import("sys").attr("modules");
  if (!modules.contains(module)) return false;
  return py::isinstance(value, modules[module].attr(name));
}

}  // namespace

rux::StreamState JobState(int64_t index) {
  // For a valid index the 64-bit product stays below 2^62. Index 0 gives 1327217885, and index 1
  // gives 2654435770 - 2147483647 = 506952123. The modulus is prime and index + 1 lies below it,
  // so the seed is never 0.
  const uint64_t seed = (static_cast<uint64_t>(index) + 1) * kJobMultiplier % kModulus;
  return {static_cast<uint32_t>(seed), 1u};
}

int64_t JobIndex(py::handle index) {
  return IntegerIn(index, "a job index", 0, kJobCount - 1);
}

rux::StreamState StateFromSeed(py::handle seed) {
  if (PyIndex_Check(seed.ptr()))
    return StateFromArguments(seed, py::int_(rux::LoadStreamState.RandState));
  py::object job;
  if (IsInstanceOf(seed, "numpy.random", "SeedSequence"))
    job = py::int_(py::int_(seed.attr("generate_state")(1, "uint64")[py::int_(0)]).cast<uint64_t>() %
                   static_cast<uint64_t>(kJobCount));
  else if (IsInstanceOf(seed, "numpy.random", "Generator"))
    job = seed.attr("integers")(kJobCount);
  else if (IsInstanceOf(seed, "random", "Random"))
    job = seed.attr("randrange")(kJobCount);
  else
    throw py::type_error(
        "seed= takes an int, a rux.Stream, a numpy.random.Generator, a numpy.random.SeedSequence or a "
        "random.Random");
  return JobState(JobIndex(job));
}

}  // namespace ruxpy
