/*
 * Checks the three sizes in turn and returns the first problem as text, or an empty string when
 * they are acceptable.
 */
#include <cstdint>
#include <string>

#include <rux/rux.h>

namespace rux {

std::string CheckArguments(int64_t NetSize, int64_t NLWs, int64_t NpLW) {
  constexpr int64_t kMax = INT32_MAX, kMin = INT32_MIN;
  const struct {
    const char* name;
    int64_t value;
  } args[] = {{"NetSize", NetSize}, {"NLWs", NLWs}, {"NpLW", NpLW}};
  for (const auto& arg : args)
    if (arg.value < kMin || arg.value > kMax)
      return std::string(arg.name) + " must lie in the 32-bit signed range";
  if (NLWs < 1) return "NLWs must be at least 1";
  if (NpLW < 1) return "NpLW must be at least 1";
  // Both factors are below 2^31, so the product fits in 64 bits.
  const int64_t seeded = NLWs * NpLW;
  if (seeded > NetSize) return "NLWs*NpLW must not exceed NetSize";
  // Growth links each added node to two distinct members of one world, so one-node worlds cannot
  // grow: with NLWs 3 and NpLW 1, NetSize 3 passes and 4 is refused.
  if (NetSize > seeded && NpLW < 2) return "NpLW must be at least 2 when NetSize exceeds NLWs*NpLW";
  return {};
}

}  // namespace rux
