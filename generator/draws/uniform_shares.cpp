#include "draws/uniform_shares.h"

#include <algorithm>
#include <cmath>

namespace rux {

// While the sum stays inside one binade [2^(e-1), 2^e), each addition of t
// rounds to the same grid, so it adds t rounded to that grid: a whole run of
// additions is one multiplication. Only the addition that leaves the binade,
// and additions of a t that lies exactly halfway between grid points (whose
// rounding depends on the sum), are made one at a time.
double UniformRunningSum(int32_t n, int32_t k) {
  const double t = 1.0 / n;
  double sum = t;
  int64_t done = 0;  // additions after the first
  while (done < k) {
    int e;
    std::frexp(sum, &e);
    const double grid = std::ldexp(1.0, e - 53);
    const double units = t / grid;  // exact: grid is a power of two
    const double whole = std::floor(units);
    const double fraction = units - whole;
    int64_t run = 0;
    if (fraction != 0.5) {
      const int64_t step = static_cast<int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
      const int64_t at = static_cast<int64_t>(sum / grid);
      // An addition from at stays in the binade while at + t < 2^53 grid units.
      const int64_t room = (int64_t{1} << 53) - 1 - static_cast<int64_t>(whole) - at;
      if (room >= 0) run = std::min<int64_t>(room / step + 1, k - done);
      sum = static_cast<double>(at + run * step) * grid;
      done += run;
    }
    if (run == 0) {
      sum += t;
      ++done;
    }
  }
  return sum;
}

namespace {

// The roulette itself, from the running sums next to the answer.
int32_t LocateUniformBySums(int32_t n, double t, double u) {
  if (u <= t) return 0;
  // The sums are strictly increasing and lie within a few units in the last
  // place of (k + 1) / n, so the answer is next to ceil(u * n) - 1.
  int32_t k = static_cast<int32_t>(std::min<double>(std::ceil(u * n) - 1, n - 1));
  k = std::max(k, 1);
  double below = UniformRunningSum(n, k - 1);
  while (k > 1 && below >= u) {
    --k;
    below = UniformRunningSum(n, k - 1);
  }
  while (k < n) {
    const double sum = below + t;  // the running sum of entry k
    if (below < u && u <= sum) return k;
    below = sum;
    ++k;
  }
  return -1;
}

}  // namespace

int32_t LocateUniform(int32_t n, double u) {
  const double t = 1.0 / n;
  // Nearly every draw lies far enough inside its interval for the bound
  // alone to settle it; only the others need the running sums.
  const int32_t k = LocateUniformInside(n, t, u);
  return k >= 0 ? k : LocateUniformBySums(n, t, u);
}

}  // namespace rux
