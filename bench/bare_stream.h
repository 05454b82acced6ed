// The speed yardstick of every benchmark: the bare random stream as the
// random source rules write it (Schrage's step and a division per draw),
// walked on one core for exactly the draws a call made.
#pragma once

#include <chrono>
#include <cstdint>

#include <rux/rux.h>

namespace rux_bench {

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline uint32_t SourceStep(uint32_t& RandState) {
  RandState = RandState * 214013u + 2531011u;
  return (RandState >> 16) & 0x7FFFu;
}

inline uint32_t SchrageStep(uint32_t Seed, uint32_t r) {
  const uint32_t hi = Seed / 44488u, lo = Seed % 44488u;
  uint32_t x = r + lo * 48271u - hi * 3399u;
  if (static_cast<int32_t>(x) < 0) x += 2147483647u;
  return x;
}

// Keeps the walks' sums alive, so that the divisions are made.
inline volatile double Sink;

// Walks the bare stream from start until it reaches end (the source's state
// alone repeats only after 2^32 draws): the draws between them and the
// seconds they took.
inline long long WalkBareStream(rux::StreamState start, rux::StreamState end, double& seconds) {
  const double begin = Now();
  long long draws = 0;
  double sum = 0;
  while (start != end) {
    start.Seed = SchrageStep(start.Seed, SourceStep(start.RandState));
    sum += start.Seed / 2147483647.0;
    ++draws;
  }
  seconds = Now() - begin;
  Sink = sum;
  return draws;
}

}  // namespace rux_bench
