// The sort of a finished network's rows against std::sort, on rows shaped to
// reach each of its paths: the short-run sort alone, partitions of sorted,
// reversed, shuffled and repeated values, and the fallback after a depth
// limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/row_sort.h"

namespace rux {
namespace {

std::vector<int32_t> Ascending(int32_t n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i * 3 + 1;
  return v;
}

TEST(RowSort, MatchesStdSort) {
  std::mt19937 random(20240);
  struct Case {
    std::string name;
    std::vector<int32_t> row;
  };
  std::vector<Case> cases = {{"empty", {}}, {"one", {7}}, {"two", {9, 2}}};
  for (int32_t n : {16, 17, 33, 100, 1000, 100000}) {
    const std::string size = std::to_string(n);
    std::vector<int32_t> up = Ascending(n);
    std::vector<int32_t> down(up.rbegin(), up.rend());
    std::vector<int32_t> shuffled = up;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Mostly in order with every tenth entry from anywhere, like the rows of
    // nodes that were joined by many new nodes and a few other links.
    std::vector<int32_t> nearly = up;
    for (size_t k = 0; k < nearly.size(); k += 10) std::swap(nearly[k], nearly[random() % nearly.size()]);
    std::vector<int32_t> duplicates(static_cast<size_t>(n));
    for (int32_t& x : duplicates) x = static_cast<int32_t>(random() % 5) - 2;
    std::vector<int32_t> extremes = shuffled;
    extremes.front() = INT32_MIN;
    extremes.back() = INT32_MAX;
    cases.push_back({"ascending " + size, up});
    cases.push_back({"descending " + size, down});
    cases.push_back({"shuffled " + size, shuffled});
    cases.push_back({"nearly sorted " + size, nearly});
    cases.push_back({"duplicates " + size, duplicates});
    cases.push_back({"extremes " + size, extremes});
  }
  for (const Case& c : cases) {
    std::vector<int32_t> expected = c.row, got = c.row;
    std::sort(expected.begin(), expected.end());
    SortRow(got.data(), static_cast<int64_t>(got.size()));
    EXPECT_EQ(got, expected) << c.name;
    // With few levels allowed, the parts left go to the fallback.
    for (int depth : {0, 1, 3}) {
      got = c.row;
      SortRow(got.data(), static_cast<int64_t>(got.size()), depth);
      EXPECT_EQ(got, expected) << c.name << ", depth " << depth;
    }
  }
}

}  // namespace
}  // namespace rux
