// The reference model's own network state: its lists and tallies.
#include <gtest/gtest.h>

#include <vector>

#include "reference/network_state.h"

namespace {

using List = std::vector<int32_t>;

TEST(NetworkState, AddAndRemoveKeepBothEndsAndOrder) {
  ruxref::NetworkState S = ruxref::CreateNetworkState(6, 1, 1);
  ruxref::AddLink(S, 0, 1);
  EXPECT_EQ(S.AdjList[0], List{1});
  EXPECT_EQ(S.AdjList[1], List{0});
  EXPECT_EQ(S.Degree[0], 1);
  for (int32_t b : {2, 3, 4}) ruxref::AddLink(S, 0, b);
  EXPECT_TRUE(ruxref::HasLink(S, 0, 3));
  EXPECT_TRUE(ruxref::HasLink(S, 3, 0));
  EXPECT_FALSE(ruxref::HasLink(S, 1, 2));

  ruxref::RemoveLink(S, 2, 0);  // from [1, 2, 3, 4]
  EXPECT_EQ(S.AdjList[0], (List{1, 3, 4}));
  EXPECT_EQ(S.Degree[0], 3);
  EXPECT_EQ(S.Degree[2], 0);
  EXPECT_EQ(S.AdjList[2].capacity(), 0u);  // a node without links keeps no list

  ruxref::AddLink(S, 2, 5);
  EXPECT_EQ(S.AdjList[2], List{5});
  EXPECT_EQ(S.Degree[2], 1);
}

TEST(NetworkState, CompleteWorldListsInAscendingOrder) {
  ruxref::NetworkState S = ruxref::CreateNetworkState(8, 2, 4);
  ruxref::BuildCompleteWorld(S, 0, 0);
  ruxref::BuildCompleteWorld(S, 1, 4);
  EXPECT_EQ(S.AdjList[0], (List{1, 2, 3}));
  EXPECT_EQ(S.AdjList[5], (List{4, 6, 7}));
  EXPECT_EQ(S.WorldTable[0].TotalDegree, 12);
  EXPECT_EQ(S.WorldTable[1].Members, (List{4, 5, 6, 7}));
  EXPECT_EQ(S.NodeWorld[6], 1);
}

TEST(NetworkState, PairTallyIsSymmetric) {
  ruxref::InterLinkTallyTable tally;
  tally.AddPairLink(3, 1);
  tally.AddPairLink(1, 3);
  EXPECT_EQ(tally.Pair(1, 3), 2);
  EXPECT_EQ(tally.Pair(3, 1), 2);
  EXPECT_EQ(tally.Pair(0, 1), 0);
}

}  // namespace
