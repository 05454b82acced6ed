#include <gtest/gtest.h>

#include <stdexcept>

#include "random_stream.h"
#include <rux/rux.h>

namespace {

struct StepCase {
  uint32_t seed, r, next;
};

TEST(RandomStream, StepFollowsSchrageWithAddedSourceValue) {
  const StepCase cases[] = {
      {10000000u, 0u, 1673663072u},
      {10000000u, 32767u, 1673695839u},
      {44488u, 3398u, 2147483646u},  // step gives -1, wraps to the largest Seed
      {0u, 0u, 0u},                  // from 0 the next Seed is r
      {0u, 1u, 1u},
      {0u, 32767u, 32767u},
      {2147483646u, 32767u, 2147468143u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rux::NextSeed(c.seed, c.r), c.next) << "seed " << c.seed << " r " << c.r;
}

TEST(RandomStream, SourceReproducesRuntimeRandFromLoadState) {
  uint32_t state = rux::LoadStreamState.RandState;
  for (uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u}) EXPECT_EQ(rux::NextRand(state), expected);
}

TEST(RandomStream, DrawAdvancesBothPartsAndContinues) {
  rux::SetStreamState(rux::LoadStreamState);
  const double first = rux::DrawUniform();
  const uint32_t seed1 = rux::NextSeed(10000000u, 41u);
  EXPECT_EQ(first, seed1 / 2147483647.0);
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{seed1, 1u * 214013u + 2531011u}));
  const double second = rux::DrawUniform();
  EXPECT_EQ(second, rux::NextSeed(seed1, 18467u) / 2147483647.0);
  EXPECT_LT(second, 1.0);
  EXPECT_GE(second, 0.0);
}

TEST(RandomStream, RejectsSeedOutsideTheStreamRange) {
  rux::SetStreamState({123u, 456u});
  EXPECT_THROW(rux::SetStreamState({2147483647u, 1u}), std::invalid_argument);
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{123u, 456u}));
}

}  // namespace
