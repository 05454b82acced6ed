// File names for --output: "%d" stands for the network's number (1..K) and
// "%%" for a literal '%'. The pattern is expanded here, never handed to printf.
#pragma once

#include <cstdint>
#include <string>

namespace rux_cli {

// Empty when pattern is usable, else a message for the user: a pattern holds
// at most one "%d" and no other '%' sequence than "%%".
std::string CheckOutputPattern(const std::string& pattern);

// True when the (checked) pattern holds "%d".
bool HasNetworkNumber(const std::string& pattern);

// The file name for network number k of a checked pattern.
std::string ExpandOutputPattern(const std::string& pattern, int64_t k);

}  // namespace rux_cli
