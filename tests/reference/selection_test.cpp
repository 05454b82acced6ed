#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reference/network_state.h"

#include "reference/reference.h"
#include "reference/selection.h"

namespace {

TEST(RouletteSelect, UpperBoundsInclusiveLowerExclusive) {
  const std::vector<double> quarters{0.25, 0.5, 0.75, 1.0};
  const std::vector<double> zeroFirst{0.0, 0.5, 1.0};
  const struct {
    const std::vector<double>* c;
    double u;
    int32_t expected;
  } cases[] = {
      {&quarters, 0.25, 0}, {&quarters, 0.2500001, 1}, {&quarters, 1.0, 3},
      {&quarters, 0.0, 0},  {&quarters, 0.75, 2},      {&quarters, 1.5, -7},  // above every interval
      {&zeroFirst, 0.0, 0}, {&zeroFirst, 1e-300, 1},   {&zeroFirst, 0.5, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ruxref::RouletteSelect(c.c->data(), static_cast<int32_t>(c.c->size()), c.u, -7), c.expected)
        << "u = " << c.u;
}

TEST(RouletteSelect, SharesThatAreNotNumbersKeepTheCurrentChoice) {
  const std::vector<double> nan(3, std::nan(""));
  EXPECT_EQ(ruxref::RouletteSelect(nan.data(), 3, 0.0, 2), 2);
  EXPECT_EQ(ruxref::RouletteSelect(nan.data(), 3, 0.7, 1), 1);
}

TEST(FillUniformShares, SumsByRepeatedAdditionNotByDivision) {
  std::vector<double> prob(10), cum(10);
  ruxref::FillUniformShares(prob.data(), cum.data(), 10);
  double sum = 0.0;
  for (int k = 0; k < 10; ++k) {
    sum += 0.1;
    EXPECT_EQ(prob[k], 0.1);
    EXPECT_EQ(cum[k], sum);
  }
  EXPECT_NE(cum[2], 3 / 10.0);  // 0.1 + 0.1 + 0.1 is not 0.3 in double precision
}

TEST(ChooseWorld, SingleWorldMakesNoDraw) {
  ruxref::NetworkState S = ruxref::CreateNetworkState(3, 1, 3);
  S.WorldCount = 1;
  S.ChosenWorld = 5;
  ruxref::SetStreamState({777u, 888u});
  EXPECT_FALSE(ruxref::ChooseWorld(S).has_value());
  EXPECT_EQ(S.ChosenWorld, 0);
  EXPECT_EQ(ruxref::GetStreamState(), (ruxref::StreamState{777u, 888u}));
}

TEST(ChooseWorld, TwoWorldsSplitAtOneHalf) {
  ruxref::NetworkState S = ruxref::CreateNetworkState(4, 2, 2);
  S.WorldCount = 2;
  for (uint32_t seed : {1u, 99u, 123456u, 2000000000u}) {
    ruxref::SetStreamState({seed, seed});
    const double u = ruxref::DrawUniform();
    ruxref::SetStreamState({seed, seed});
    const auto draw = ruxref::ChooseWorld(S);
    ASSERT_TRUE(draw.has_value());
    EXPECT_EQ(*draw, u);
    EXPECT_EQ(S.ChosenWorld, u <= 0.5 ? 0 : 1);
  }
}

}  // namespace
