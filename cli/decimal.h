// Numbers on the command line are decimal only: "010" is ten, never eight,
// and "0x10", "1e3", " 5" or "" are refused rather than read some other way.
#pragma once

#include <cstdint>
#include <string>

namespace rux_cli {

// Reads text as a decimal integer (an optional '-', then digits) within
// [min, max] into value. Returns an empty string on success, else a message
// that names the option.
std::string ParseDecimal(const std::string& name, const std::string& text, int64_t min,
                         int64_t max, int64_t& value);

}  // namespace rux_cli
