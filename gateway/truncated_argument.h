// The value of a call's argument from its first element, as every entry
// (MEX and Octave's own) reads it: truncated toward zero, and refused when it
// is not finite or lies outside the 32-bit signed range.
#pragma once

#include <cmath>
#include <cstdint>

namespace rux_gateway {

// Sets value and returns null, or returns the rule first breaks.
inline const char* TruncatedArgument(double first, int32_t& value) {
  const double truncated = std::trunc(first);
  if (!std::isfinite(truncated)) return "must be finite";
  if (truncated < INT32_MIN || truncated > INT32_MAX) return "must lie in the 32-bit signed range";
  value = static_cast<int32_t>(truncated);
  return nullptr;
}

}  // namespace rux_gateway
