// The fast generator against the reference model: for every case both must
// give the same networks, call after call on one stream, and end in the same
// stream state.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "reference/reference.h"
#include <rux/rux.h>

namespace {

struct Case {
  int32_t NetSize, NLWs, NpLW;
  rux::StreamState start;
  int calls;
};

// Returns how many worlds the calls added, for tests that aim at that path.
int ExpectSameAsReference(const Case& c) {
  SCOPED_TRACE(testing::Message() << "rux " << c.NetSize << " " << c.NLWs << " " << c.NpLW << " --seed "
                                  << c.start.Seed << " --rand-state " << c.start.RandState << " --count "
                                  << c.calls);
  std::vector<rux::Network> expected;
  int worldsAdded = 0;
  rux::SetStreamState(c.start);
  for (int k = 0; k < c.calls; ++k) {
    expected.push_back(ruxref::GenerateNetworkLinks(c.NetSize, c.NLWs, c.NpLW));
    worldsAdded += expected.back().WorldCount - c.NLWs;
  }
  const rux::StreamState expectedEnd = rux::GetStreamState();

  rux::SetStreamState(c.start);
  for (int k = 0; k < c.calls; ++k) {
    const rux::Network net = rux::MakeNetwork(c.NetSize, c.NLWs, c.NpLW);
    EXPECT_EQ(net.WorldCount, expected[k].WorldCount) << "call " << k + 1;
    EXPECT_EQ(net.NodeWorld, expected[k].NodeWorld) << "call " << k + 1;
    EXPECT_EQ(net.Links.size(), expected[k].Links.size()) << "call " << k + 1;
    EXPECT_TRUE(net.Links == expected[k].Links) << "call " << k + 1;
  }
  EXPECT_EQ(rux::GetStreamState(), expectedEnd);
  return worldsAdded;
}

constexpr rux::StreamState kLoad = rux::LoadStreamState;

TEST(Differential, WorldShapes) {
  const Case cases[] = {
      {2000, 1, 5, kLoad, 2},     {5000, 1, 5, kLoad, 1},      // one world
      {3000, 2, 3, kLoad, 2},     {8000, 2, 6, kLoad, 1},      // two worlds
      {5000, 400, 3, kLoad, 1},   {30000, 1000, 3, kLoad, 1},  // many small worlds
      {12000, 10, 5, kLoad, 1},   {6000, 5, 40, kLoad, 1},     // few large worlds
      {4000, 50, 2, kLoad, 2},    {3000, 1, 2, kLoad, 2},      // NpLW 2
      {600, 3, 200, kLoad, 1},    {1500, 1, 500, kLoad, 1},    // large seeded complete worlds
      {10, 2, 3, kLoad, 5},       {20, 2, 2, kLoad, 5},        // the inter-world event runs out
      {6, 2, 3, kLoad, 1},        {5, 5, 1, kLoad, 1},         // no growth
  };
  for (const Case& c : cases) ExpectSameAsReference(c);
}

TEST(Differential, RarePaths) {
  const Case cases[] = {
      {12, 2, 3, {0u, 20057u}, 3},             // first draw exactly 0.0: a new world
      {3000, 2, 3, {0u, 20057u}, 1},           // a new world early in a long run
      {5000, 30, 4, {0u, 20057u}, 1},          // ... among many worlds
      {11, 1, 4, {694807306u, 3293625755u}, 3},  // a node joins a world without links
      {6, 1, 4, {137283292u, 1079889523u}, 3},   // internal links drawn in a world without links
      {40, 1, 3, {2147483646u, 0u}, 20},
      {50, 3, 2, {0u, 0u}, 20},
  };
  for (const Case& c : cases) ExpectSameAsReference(c);
}

// A stream state whose draw number k (1-based) is exactly 0.0 (seedAtK 0) or
// the largest draw (seedAtK 2147483646), found by running both parts of the
// stream backwards from there: Seed' = (48271 * Seed + r) mod (2^31 - 1) and
// RandState' = 214013 * RandState + 2531011 (mod 2^32) are both invertible.
rux::StreamState StateWithDrawAt(int k, uint32_t seedAtK, uint32_t randStateAtK) {
  constexpr uint64_t kModulus = 2147483647u;
  auto power = [](uint64_t base, uint64_t exponent) {
    uint64_t result = 1;
    for (base %= kModulus; exponent; exponent >>= 1, base = base * base % kModulus)
      if (exponent & 1) result = result * base % kModulus;
    return result;
  };
  const uint64_t inverseMultiplier = power(48271, kModulus - 2);
  uint32_t inverseLcg = 1;  // 214013^-1 mod 2^32 by Newton's iteration
  for (int i = 0; i < 5; ++i) inverseLcg *= 2u - 214013u * inverseLcg;
  uint64_t seed = seedAtK;
  uint32_t randState = randStateAtK;
  for (int step = 0; step < k; ++step) {
    const uint64_t r = (randState >> 16) & 0x7FFFu;
    seed = (seed + kModulus - r) % kModulus * inverseMultiplier % kModulus;
    randState = (randState - 2531011u) * inverseLcg;
  }
  return {static_cast<uint32_t>(seed), randState};
}

TEST(Differential, ExtremeDrawsAnywhere) {
  // Draws of exactly 0.0 and of the largest value, placed at many points of a
  // call: as the iteration's draw (a new world), as world and member draws
  // (member 0 even without links; a draw above every interval), in the repair.
  const struct {
    int32_t NetSize, NLWs, NpLW;
  } shapes[] = {{60, 2, 3}, {80, 1, 4}, {120, 12, 2}, {90, 3, 3}};
  int worldsAdded = 0;
  for (const auto& shape : shapes)
    for (int k = 1; k <= 400; k += (k < 60 ? 1 : 17))
      for (uint32_t seedAtK : {0u, 2147483646u}) {
        const rux::StreamState start = StateWithDrawAt(k, seedAtK, 12345u + static_cast<uint32_t>(k));
        rux::SetStreamState(start);
        for (int step = 1; step < k; ++step) ruxref::DrawUniform();
        ASSERT_EQ(ruxref::DrawUniform(), seedAtK / 2147483647.0) << "the constructed state is wrong";
        worldsAdded += ExpectSameAsReference({shape.NetSize, shape.NLWs, shape.NpLW, start, 2});
        if (HasFailure()) return;
      }
  EXPECT_GT(worldsAdded, 20);  // zero draws that started an iteration, well past the first
}

TEST(Differential, RandomizedSweep) {
  std::mt19937 rng(20261222);  // fixed: every run checks the same cases
  for (int round = 0; round < 300; ++round) {
    const int32_t NpLW = 2 + static_cast<int32_t>(rng() % 6);
    const int32_t NLWs = 1 + static_cast<int32_t>(rng() % (round % 3 == 0 ? 60 : 6));
    const int32_t NetSize = NLWs * NpLW + static_cast<int32_t>(rng() % 800);
    const rux::StreamState start{static_cast<uint32_t>(rng() % 2147483647u), static_cast<uint32_t>(rng())};
    ExpectSameAsReference({NetSize, NLWs, NpLW, start, 1 + static_cast<int>(rng() % 3)});
    if (HasFailure()) return;
  }
}

}  // namespace
