/*
 * Checks the text's shape before converting it, so from_chars sees only digits after an optional
 * minus and can fail only by overflow.
 */
#include "decimal.h"

#include <charconv>

namespace rux_cli {

std::string ParseDecimal(const std::string& name, const std::string& text, int64_t min,
                         int64_t max, int64_t& value) {
  const std::string quoted = "'" + text + "'";
  const size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() == digitsFrom || text.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
    return name + ": " + quoted + " is not a decimal integer";
  int64_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed, 10);
  // On overflow from_chars leaves parsed at 0, which may lie within min..max, so the error code is
  // tested too.
  if (result.ec == std::errc::result_out_of_range || parsed < min || parsed > max)
    return name + ": " + quoted + " is out of range (" + std::to_string(min) + " .. " +
           std::to_string(max) + ")";
  value = parsed;
  return {};
}

}  // namespace rux_cli
