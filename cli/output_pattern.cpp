/*
 * Scan walks a pattern once and hands its pieces to callbacks; checking, counting and expanding
 * all go through it and so agree on what is a number. CheckOutputPattern must accept a pattern
 * first, because the other two functions ignore Scan's error message.
 */
#include "output_pattern.h"

namespace rux_cli {
namespace {

// Calls onText(char) for plain characters and onNumber() for each "%d";
// returns an error message for any other '%' sequence.
template <typename OnText, typename OnNumber>
std::string Scan(const std::string& pattern, OnText onText, OnNumber onNumber) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      onText(pattern[i]);
      continue;
    }
    // A '%' at the very end yields '\0', and the message then quotes the '%' alone.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (next == '%') {
      onText('%');
    } else if (next == 'd') {
      onNumber();
    } else {
      return "--output: '%" + std::string(next ? 1 : 0, next) +
             "' is not allowed in a file name pattern (use %d for the network number, %% for '%')";
    }
    // Skips the second character of the pair, so "%%d" becomes the text "%d" and not a number.
    ++i;
  }
  return {};
}

int CountNumbers(const std::string& pattern) {
  int numbers = 0;
  Scan(pattern, [](char) {}, [&] { ++numbers; });
  return numbers;
}

}  // namespace

std::string CheckOutputPattern(const std::string& pattern) {
  if (pattern.empty()) return "--output: the file name is empty";
  int numbers = 0;
  const std::string problem = Scan(pattern, [](char) {}, [&] { ++numbers; });
  if (!problem.empty()) return problem;
  if (numbers > 1) return "--output: the pattern holds %d more than once";
  return {};
}

bool HasNetworkNumber(const std::string& pattern) { return CountNumbers(pattern) > 0; }

// "net-%d.txt" with k = 12 gives "net-12.txt"; without "%d", k has no effect.
std::string ExpandOutputPattern(const std::string& pattern, int64_t k) {
  std::string name;
  Scan(pattern, [&](char c) { name += c; }, [&] { name += std::to_string(k); });
  return name;
}

}  // namespace rux_cli
