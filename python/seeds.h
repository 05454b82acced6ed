// Stream states from what Python callers pass as seed=, and the states of the
// ensemble recipe's jobs.
#pragma once

#include <cstdint>

#include <pybind11/pybind11.h>
#include <rux/rux.h>

namespace ruxpy {

// The jobs of the ensemble recipe: job i (0 .. kJobCount - 1) starts from
// Seed (i + 1) * 1327217885 mod (2^31 - 1) and RandState 1. The map is one
// to one, so no two jobs share a state, and with one RandState for all no
// job's stream runs into another's within 2^32 draws.
constexpr int64_t kJobCount = 2147483646;
rux::StreamState JobState(int64_t index);
// The index as a job number; ValueError outside 0 .. kJobCount - 1.
int64_t JobIndex(pybind11::handle index);

// The state of a fresh stream for seed=: an int is the Seed, with RandState
// 1; a numpy.random.SeedSequence, numpy.random.Generator or random.Random
// names one job of the ensemble recipe by a number it yields in
// 0 .. kJobCount - 1 (SeedSequence.generate_state, which leaves it as it was;
// Generator.integers and Random.randrange, which advance it by that draw).
// TypeError for anything else.
rux::StreamState StateFromSeed(pybind11::handle seed);

}  // namespace ruxpy
