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

// In a world of more than 2^16 members the tags hold only the low bits of a
// position: windows at the same low bits but other high bits must still be
// told apart, as the member passes 15 neighbours (the tags become partial)
// and 16 (the side list) and loses them again.
TEST(InternalNeighbours, TagsOfAWorldBeyondSixteenBitsAnswerLikeAScan) {
  const int32_t members = 300000;
  rux::InternalNeighbours N;
  N.Activate(members);
  std::vector<int32_t> held;
  std::vector<int32_t> windows;
  auto check = [&](const char* when) {
    for (int32_t lo : windows) {
      bool expected = false;
      for (int32_t p : held) expected |= p >= lo && p < lo + rux::kWindow;
      ASSERT_EQ(N.AnyWithin(1, lo), expected) << when << ", " << held.size() << " neighbours, lo " << lo;
    }
  };
  std::mt19937 random(5);
  for (int k = 0; k < 20; ++k) {
    const int32_t low = static_cast<int32_t>(random() % 65536);
    const int32_t q = low + 65536 * static_cast<int32_t>(random() % 4);
    if (q >= members || std::find(held.begin(), held.end(), q) != held.end()) continue;
    N.Add(1, q);
    held.push_back(q);
    for (int32_t high = 0; high < members; high += 65536)
      for (int32_t d = -rux::kWindow; d <= 1; ++d) windows.push_back(low + high + d);
    check("adding");
  }
  ASSERT_GT(held.size(), 16u);
  while (!held.empty()) {
    N.Remove(1, held.back());
    held.pop_back();
    check("removing");
  }
}

// The tags alone: a complete set of tags rules out the windows that hold no
// tag; partial tags leave every window open.
TEST(InternalNeighbours, TagsRuleOutOnlyWindowsWithoutAMatch) {
  rux::NeighbourTags t;
  for (uint16_t& tag : t.Tag) tag = 1000;
  t.Tag[3] = 65535;
  t.Tag[rux::kTags - 1] = 70;
  t.Tag[rux::kTags] = rux::kTagsComplete;
  struct Case {
    int32_t lo;
    bool open;
  } cases[] = {{996, true},  {995, false}, {1000, true},  {1001, false}, {66531, false}, {66532, true},
               {66537, false}, {65531, true}, {65530, false}, {-1, true},   {-2, true},   {-6, false},  {66, true},
               {65, false},  {71, false},  {131072 + 70, true}};
  for (const Case& c : cases) EXPECT_EQ(rux::TagsMayHold(t, c.lo), c.open) << "lo " << c.lo;
  t.Tag[rux::kTags] = rux::kTagsPartial;
  for (const Case& c : cases) EXPECT_TRUE(rux::TagsMayHold(t, c.lo)) << "partial, lo " << c.lo;
}

}  // namespace
