// The neighbour records of a large world against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "removal/internal_neighbours.h"

namespace {

// The window question against a plain scan, for a member whose neighbours
// fit in its record and one with a side list, while links come and go and
// the world grows (which coarsens the side list's map).
TEST(InternalNeighbours, AnswersTheWindowQuestionLikeAScan) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    rux::InternalNeighbours N;
    int32_t members = 20;
    N.Activate(members);
    std::vector<int32_t> held;
    const int wanted = trial % 2 == 0 ? 12 : 60;  // below and above the record's slots
    for (int step = 0; step < 150; ++step) {
      for (int grow = static_cast<int>(random() % 40); grow > 0; --grow, ++members) N.AppendMember();
      const int32_t q = 1 + static_cast<int32_t>(random() % (members - 1));
      const auto at = std::find(held.begin(), held.end(), q);
      if (at == held.end() && static_cast<int>(held.size()) < wanted) {
        N.Add(0, q);
        held.push_back(q);
      } else if (at != held.end() && random() % 3 == 0) {
        N.Remove(0, q);
        held.erase(at);
      }
      for (int32_t lo = -rux::kWindow; lo <= members; ++lo) {
        bool expected = false;
        for (int32_t p : held) expected |= p >= lo && p < lo + rux::kWindow;
        ASSERT_EQ(N.AnyWithin(0, lo), expected) << "trial " << trial << " step " << step << " lo " << lo;
      }
    }
  }
}

}  // namespace
