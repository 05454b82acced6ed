// Choices over n equal shares 1.0 / n whose running sums are formed one
// addition at a time, answered without building the n sums.
#pragma once

#include <cstdint>

namespace rux {

// The running sum after k + 1 additions of 1.0 / n to a sum that starts at
// 0.0, bit for bit, in O(log n) steps.
double UniformRunningSum(int32_t n, int32_t k);

// The roulette choice of u over those running sums: 0 if u is at most the
// first sum, else the k whose interval (sum k-1, sum k] holds u; -1 when u lies
// above the last sum.
int32_t LocateUniform(int32_t n, double u);

}  // namespace rux
