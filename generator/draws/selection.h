// Turning draws into choices. Every choice is the roulette over running sums
// of shares formed one addition at a time (entry 0 if u is at most the first
// sum, else the entry whose interval (previous sum, own sum] holds u); these
// functions give that entry without building the sums, or -1 when u lies in
// no interval.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "state/network_state.h"

namespace rux {

// Rebuilds the running sums of the equal world shares after a world is added.
void RebuildWorldShares(NetworkState& S);

// The roulette choice of u over the world shares; current when none holds u.
int32_t LocateWorld(const NetworkState& S, double u, int32_t current);

// Uniform choice of a world into ChosenWorld: no draw with a single world,
// otherwise one draw, which is returned so that the caller can decide whether
// it becomes CurrentDraw.
std::optional<double> ChooseWorld(NetworkState& S);

// Member position chosen over the degree shares Degree / T of world W.
int32_t LocateByDegree(const WorldRecord& W, int64_t T, double u);

}  // namespace rux
