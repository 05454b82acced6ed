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

// The common case of that choice, given t = 1.0 / n. The sum of entry j lies
// within 2^-53 * (j + 1)^2 * t of (j + 1) * t, so when u lies farther than
// that from both ends of the interval of entry floor(u * n), that entry is the
// answer; otherwise -1, and the running sums must tell.
inline int32_t LocateUniformInside(int32_t n, double t, double u) {
  const int32_t k = static_cast<int32_t>(u * n);
  if (k >= 1 && k < n) {
    const double low = k * t, high = (k + 1.0) * t;
    if (low + 0x1p-52 * k * low < u && u <= high - 0x1p-52 * (k + 1.0) * high) return k;
  }
  return -1;
}

// The same choice as LocateUniform, given t = 1.0 / n: answers the common
// case inline.
inline int32_t LocateUniform(int32_t n, double t, double u) {
  const int32_t k = LocateUniformInside(n, t, u);
  return k >= 0 ? k : LocateUniform(n, u);
}

}  // namespace rux
