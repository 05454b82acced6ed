// Turning draws into choices: the roulette over running sums of shares.
#pragma once

#include <cstdint>
#include <optional>

#include "network_state.h"

namespace ruxref {

// Locates u in the running sums c[0 .. n-1]: entry 0 if u <= c[0], else the k
// with c[k-1] < u <= c[k]. Returns current when u lies in no interval (above
// the last sum, or a share that is not a number).
int32_t RouletteSelect(const double* c, int32_t n, double u, int32_t current);

// Equal shares 1/n and their running sums, formed by adding 1/n once per
// step to a sum that starts at 0.0.
void FillUniformShares(double* prob, double* cum, int32_t n);

// Uniform choice of a world into ChosenWorld: no draw with a single world,
// otherwise one draw, which is returned so that the caller can decide whether
// it becomes CurrentDraw.
std::optional<double> ChooseWorld(NetworkState& S);

}  // namespace ruxref

namespace ruxref {

// One attempt's pair of ends inside world W for the internal link and link
// removal events: FirstEnd drawn over WorldCum (uniform member shares), then
// SecondEnd over MemberCum; the second draw becomes CurrentDraw. An end whose
// draw lies in no interval keeps its value.
void DrawEndPair(NetworkState& S, const WorldRecord& W, int32_t& FirstEnd, int32_t& SecondEnd);

}  // namespace ruxref
