#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "draws/draw_buffer.h"
#include "draws/random_stream.h"
#include "draws/seed_lanes.h"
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

// The step as Schrage's method writes it, in 32-bit unsigned arithmetic.
uint32_t SchrageStep(uint32_t seed, uint32_t r) {
  const uint32_t hi = seed / 44488u, lo = seed % 44488u;
  uint32_t x = r + lo * 48271u - hi * 3399u;
  if (static_cast<int32_t>(x) < 0) x += 2147483647u;
  return x;
}

TEST(RandomStream, SourceReproducesRuntimeRandFromLoadState) {
  uint32_t state = rux::LoadStreamState.RandState;
  for (uint32_t expected : {41u, 18467u, 6334u, 26500u, 19169u}) EXPECT_EQ(rux::NextRand(state), expected);
}

TEST(RandomStream, DrawAdvancesBothPartsAndContinues) {
  rux::StreamState stream = rux::LoadStreamState;
  const double first = rux::DrawUniform(stream);
  const uint32_t seed1 = rux::NextSeed(10000000u, 41u);
  EXPECT_EQ(first, seed1 / 2147483647.0);
  EXPECT_EQ(stream, (rux::StreamState{seed1, 1u * 214013u + 2531011u}));
  const double second = rux::DrawUniform(stream);
  EXPECT_EQ(second, rux::NextSeed(seed1, 18467u) / 2147483647.0);
  EXPECT_LT(second, 1.0);
  EXPECT_GE(second, 0.0);
}

TEST(RandomStream, RejectsSeedOutsideTheStreamRange) {
  rux::SetStreamState({123u, 456u});
  EXPECT_THROW(rux::SetStreamState({2147483647u, 1u}), std::invalid_argument);
  EXPECT_EQ(rux::GetStreamState(), (rux::StreamState{123u, 456u}));
}

TEST(RandomStream, MersenneStepEqualsSchrageStep) {
  // Edge Seeds (0, around the quotient and its multiples, the largest) with
  // every r at both ends of the source's range, then random pairs.
  std::vector<uint32_t> seeds = {0u, 1u, 2u, 44487u, 44488u, 44489u, 48271u, 1073741823u,
                                 1073741824u, 2147483645u, 2147483646u};
  for (uint32_t q = 1; q < 48271u; q += 997u) seeds.push_back(q * 44488u), seeds.push_back(q * 44488u - 1);
  for (uint32_t seed : seeds)
    for (uint32_t r = 0; r < 32768u; r += (r < 8 || r > 32760u) ? 1 : 1021)
      ASSERT_EQ(rux::FoldMersenne(48271ull * seed + r), SchrageStep(seed, r)) << seed << " " << r;
  for (uint32_t seed : seeds)
    for (uint32_t r = 0; r < 32768u; ++r) ASSERT_EQ(rux::NextSeed(seed, r), SchrageStep(seed, r)) << seed << " " << r;
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000000; ++i) {
    const uint32_t seed = static_cast<uint32_t>(random() % 2147483647u);
    const uint32_t r = static_cast<uint32_t>(random() & 0x7FFFu);
    ASSERT_EQ(rux::FoldMersenne(48271ull * seed + r), SchrageStep(seed, r)) << seed << " " << r;
    ASSERT_EQ(rux::NextSeed(seed, r), SchrageStep(seed, r)) << seed << " " << r;
  }
}

// Every kind of lanes this processor runs, on counts that leave a part block
// for the lanes (4, 12, 20 ...) and on long fills, from states at the edges.
TEST(RandomStream, FillSeedsMatchesStepping) {
  const rux::StreamState starts[] = {rux::LoadStreamState, {0u, 0u}, {2147483646u, 0xFFFFFFFFu}, {44488u, 123u}};
  const rux::SeedLanes kinds[] = {rux::SeedLanes::Plain, rux::SeedLanes::Sse2, rux::SeedLanes::Avx2,
                                  rux::SeedLanes::Avx512};
  const int counts[] = {4, 8, 12, 16, 20, 60, 64, 68, 128, 132, 200, 256, 384, 512, 516, 4096};
  for (rux::SeedLanes kind : kinds) {
    for (rux::StreamState stream : starts) {
      rux::StreamState filled = stream;
      std::vector<uint32_t> seeds(4096);
      for (int block = 0; block < 8; ++block) {
        for (int count : counts) {
          rux::FillSeedsWith(kind, filled, seeds.data(), count);
          for (int i = 0; i < count; ++i) {
            rux::DrawUniform(stream);
            ASSERT_EQ(seeds[i], stream.Seed) << static_cast<int>(kind) << " count " << count << " at " << i;
          }
          ASSERT_EQ(filled, stream) << static_cast<int>(kind) << " count " << count;
        }
      }
    }
  }
  rux::StreamState a = rux::LoadStreamState, b = a;
  std::vector<uint32_t> x(64), y(64);
  rux::FillSeeds(a, x.data(), 64);
  rux::FillSeedsWith(rux::SeedLanes::Plain, b, y.data(), 64);
  EXPECT_EQ(x, y);
  EXPECT_EQ(a, b);
}

// A block's contribution is the Seed its draws reach from Seed 0.
TEST(RandomStream, BlockContributionIsTheStreamFromZero) {
  for (uint32_t rand : {0u, 1u, 0xFFFFFFFFu, 123456789u})
    for (int count : {4, 8, 64, 72, 128, 512, 1000}) {
      rux::StreamState stream{0u, rand};
      for (int i = 0; i < count; ++i) rux::DrawUniform(stream);
      EXPECT_EQ(rux::BlockContribution(rand, count), stream.Seed) << rand << " " << count;
    }
}

TEST(RandomStream, JumpAheadMatchesStepping) {
  const rux::StreamState starts[] = {rux::LoadStreamState, {0u, 0u}, {2147483646u, 0xFFFFFFFFu}, {777u, 123456789u}};
  for (const rux::StreamState start : starts) {
    rux::StreamState stream = start;
    uint32_t y = 0;  // the recurrence from 0 on the same r values
    for (uint64_t k = 1; k <= 5000; ++k) {
      const uint32_t r = rux::NextRand(stream.RandState);
      stream.Seed = rux::NextSeed(stream.Seed, r);
      y = rux::FoldMersenne(48271ull * y + r);
      if (k % 97 != 0 && k > 3) continue;
      EXPECT_EQ(rux::RandJumpFor(k).Apply(start.RandState), stream.RandState) << k;
      const uint64_t affine = (static_cast<uint64_t>(rux::SeedFactor(k)) * start.Seed + y) % 2147483647u;
      EXPECT_EQ(affine, stream.Seed) << k;
    }
  }
  // Jumps compose: 2^40 steps of the source are 2^20 jumps of 2^20.
  const rux::RandJump big = rux::RandJumpFor(1ull << 20);
  uint32_t state = 99u;
  for (int i = 0; i < (1 << 20); ++i) state = big.Apply(state);
  EXPECT_EQ(rux::RandJumpFor(1ull << 40).Apply(99u), state);
  EXPECT_EQ(rux::SeedFactor(2147483646u), 1u);  // Fermat: 48271^(M-1) = 1
  EXPECT_EQ(rux::RandJumpFor(0).Apply(5u), 5u);
}

}  // namespace

namespace {

// The buffer against the stream stepped draw by draw: Seeds asked for in
// steps of several sizes, the position after each skip, and the position
// found again after the stream was stepped on by a gap of draws (within the
// Seeds made, at their end, or past them), across refills.
TEST(DrawBuffer, GivesTheSteppedStreamAndFindsItAgainAfterGaps) {
  struct Case {
    int32_t ask, take, gap;
  };
  const Case cases[] = {{16, 2, 0}, {16, 16, 0}, {64, 10, 3},  {512, 200, 1},  {512, 512, 0},
                        {2048, 1500, 37}, {2048, 6, 2041}, {256, 100, 5000}, {8, 8, 1}};
  rux::DrawBuffer buffer;
  rux::StreamState stream{2147483646u, 0xFFFFFFFFu};
  buffer.MoveTo(stream);
  for (int round = 0; round < 40; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "round " << round << " ask " << c.ask << " take " << c.take << " gap "
                                      << c.gap);
      const uint32_t* seeds = buffer.Next(c.ask);
      rux::StreamState walk = stream;
      for (int32_t i = 0; i < c.ask; ++i) {
        rux::DrawUniform(walk);
        ASSERT_EQ(seeds[i], walk.Seed) << i;
      }
      buffer.Skip(c.take);
      for (int32_t i = 0; i < c.take; ++i) rux::DrawUniform(stream);
      ASSERT_EQ(buffer.Position(), stream);
      for (int32_t i = 0; i < c.gap; ++i) rux::DrawUniform(stream);
      buffer.MoveTo(stream);
      ASSERT_EQ(buffer.Position(), stream);
    }
}

// A state with the Seed of a made draw but another source state continues
// otherwise: the buffer starts anew from it; so does a state far behind.
TEST(DrawBuffer, TakesAMatchingSeedOnlyWithItsSourceState) {
  rux::DrawBuffer buffer;
  const rux::StreamState start = rux::LoadStreamState;
  buffer.MoveTo(start);
  const rux::StreamState ahead{buffer.Next(64)[29], 12345u};
  for (const rux::StreamState other : {ahead, start}) {
    buffer.Next(64);
    buffer.Skip(20);
    buffer.MoveTo(other);
    ASSERT_EQ(buffer.Position(), other);
    const uint32_t* again = buffer.Next(32);
    rux::StreamState walk = other;
    for (int i = 0; i < 32; ++i) {
      rux::DrawUniform(walk);
      ASSERT_EQ(again[i], walk.Seed) << i;
    }
  }
}

}  // namespace
