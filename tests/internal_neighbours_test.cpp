// The neighbour records of a large world against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "removal/internal_neighbours.h"

namespace {

// The window question against a plain scan, for a member whose neighbours
// fit in its record and ones with side lists (one of them past 480 entries),
// while links come and go and the world grows (which coarsens the side
// list's map).
TEST(InternalNeighbours, AnswersTheWindowQuestionLikeAScan) {
  std::mt19937 random(7);
  struct Case {
    int wanted;  // the most neighbours member 0 holds
    int trials;
  } cases[] = {{12, 20}, {60, 20}, {700, 3}};
  for (const Case& c : cases)
    for (int trial = 0; trial < c.trials; ++trial) {
      rux::InternalNeighbours N;
      int32_t members = 20;
      N.Activate(members);
      std::vector<int32_t> held;
      std::vector<bool> isHeld(members);
      for (int step = 0; step < 150; ++step) {
        for (int grow = static_cast<int>(random() % 40); grow > 0; --grow, ++members) {
          N.AppendMember();
          isHeld.push_back(false);
        }
        for (int change = 0; change < 1 + c.wanted / 60; ++change) {
          const int32_t q = 1 + static_cast<int32_t>(random() % (members - 1));
          if (!isHeld[q] && static_cast<int>(held.size()) < c.wanted) {
            N.Add(0, q);
            held.push_back(q);
            isHeld[q] = true;
          } else if (isHeld[q] && random() % 3 == 0) {
            N.Remove(0, q);
            held.erase(std::find(held.begin(), held.end(), q));
            isHeld[q] = false;
          }
        }
        for (int32_t lo = -rux::kWindow; lo <= members; ++lo) {
          bool expected = false;
          for (int32_t p = std::max(lo, 0); p < std::min(lo + rux::kWindow, members); ++p) expected = expected || isHeld[p];
          ASSERT_EQ(N.AnyWithin(0, lo), expected)
              << "wanted " << c.wanted << " trial " << trial << " step " << step << " lo " << lo;
          ASSERT_EQ(N.RecordWithin(0, lo), expected) << "record, wanted " << c.wanted << " step " << step << " lo " << lo;
        }
      }
      if (c.wanted > 240) {
        EXPECT_GT(held.size(), 480u) << "the side list must grow long";
      }
    }
}

// A side list that empties and fills again.
TEST(InternalNeighbours, ASideListAnswersAsItEmptiesAndFillsAgain) {
  rux::InternalNeighbours N;
  const int32_t members = 400;
  N.Activate(members);
  std::vector<int32_t> held;
  auto check = [&] {
    for (int32_t lo = -rux::kWindow; lo <= members; ++lo) {
      bool expected = false;
      for (int32_t p : held) expected |= p >= lo && p < lo + rux::kWindow;
      ASSERT_EQ(N.RecordWithin(0, lo), expected) << held.size() << " neighbours, lo " << lo;
    }
  };
  for (int32_t q = 1; q <= 40; ++q) {
    N.Add(0, 9 * q);
    held.push_back(9 * q);
  }
  check();
  while (!held.empty()) {
    N.Remove(0, held.back());
    held.pop_back();
    check();
  }
  for (int32_t q : {399, 1, 200}) {
    N.Add(0, q);
    held.push_back(q);
    check();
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
