#include <gtest/gtest.h>

#include "output_pattern.h"

namespace {

TEST(OutputPattern, AcceptedPatternsAndTheirNames) {
  const struct { const char* pattern; bool numbered; const char* name12; } cases[] = {
      {"net.mtx", false, "net.mtx"},
      {"runs/net-%d.mtx", true, "runs/net-12.mtx"},
      {"%d", true, "12"},
      {"100%%-%d.edges", true, "100%-12.edges"},
      {"a%%d", false, "a%d"},  // "%%" then a plain 'd'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(rux_cli::CheckOutputPattern(c.pattern), "");
    EXPECT_EQ(rux_cli::HasNetworkNumber(c.pattern), c.numbered);
    EXPECT_EQ(rux_cli::ExpandOutputPattern(c.pattern, 12), c.name12);
  }
}

TEST(OutputPattern, RejectedPatterns) {
  const struct { const char* pattern; const char* messagePart; } cases[] = {
      {"", "empty"},
      {"net-%d-%d.mtx", "more than once"},
      {"net-%s.mtx", "'%s' is not allowed"},
      {"net-%5d.mtx", "'%5' is not allowed"},
      {"net-%n", "'%n' is not allowed"},
      {"50%", "'%' is not allowed"},
      {"%x%d", "'%x' is not allowed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_NE(rux_cli::CheckOutputPattern(c.pattern).find(c.messagePart), std::string::npos)
        << rux_cli::CheckOutputPattern(c.pattern);
  }
}

}  // namespace
