// What every entry (MEX and Octave's own) shares without a host's interface:
// the errors' identifiers, the usage message of rux, the text of an
// out-of-memory error and the rule by which an argument is read.
#pragma once

#include <cmath>
#include <cstdint>

namespace rux_gateway {

constexpr char kUsageId[] = "rux:usage";
constexpr char kBadArgumentId[] = "rux:badArgument";
constexpr char kOutOfMemoryId[] = "rux:outOfMemory";
constexpr char kInterruptedId[] = "rux:interrupted";

constexpr char kRuxUsage[] = "Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ...";

// A printf format of one long, the call's NetSize.
constexpr char kOutOfMemoryFormat[] =
    "Out of memory: a network of NetSize = %ld nodes does not fit in the memory available";

// The value of an argument from its first element: truncated toward zero,
// and refused when it is not finite or lies outside the 32-bit signed range.
// Sets value and returns null, or returns the rule first breaks.
inline const char* TruncatedArgument(double first, int32_t& value) {
  const double truncated = std::trunc(first);
  if (!std::isfinite(truncated)) return "must be finite";
  if (truncated < INT32_MIN || truncated > INT32_MAX) return "must lie in the 32-bit signed range";
  value = static_cast<int32_t>(truncated);
  return nullptr;
}

}  // namespace rux_gateway
