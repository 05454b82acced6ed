// The removal attempts' screen (AttemptScreen::Screened) made on several
// attempts per instruction, in the lanes the processor offers (chosen at run
// time, as the Seeds' lanes are): AVX2 screens four attempts per vector, SSE2
// two, else one at a time. Every kind gives what Screened gives, bit for bit.
//
// Both divisions by M = 2^31 - 1 are exact without dividing: with
// t = x * m (x < M, m <= 2^24), t = q * 2^31 + r = q * M + (q + r), and since
// q + r < 2^24 + 2^31 < 2M, floor(t / M) is q, or q + 1 when q + r >= M, and
// the rest is q + r, less M in the second case.
#pragma once

#include <cstdint>

#include "draws/seed_lanes.h"
#include "removal/internal_neighbours.h"
#include "removal/removal_attempt.h"

namespace rux {

// Attempts a call of ScreenSeeds takes in one group; its count is a multiple.
constexpr int32_t kScreenGroup = 8;

// Screens attempts 0 .. count-1 (count a multiple of kScreenGroup, attempt i's
// Seeds at seeds[2i], seeds[2i + 1]) up to the first one that Screened leaves
// to the exact rules, and returns its index, or count. Every attempt before
// it gets first[i] and lo[i] as Screened gives them (entries after it, up to
// the end of its group, may be written too). Where tags is not null, the
// screened attempts' first ends' tags are fetched ahead.
int32_t ScreenSeedsWith(SeedLanes lanes, const AttemptScreen& screen, const uint32_t* seeds, int32_t count,
                        int32_t* first, int32_t* lo, const NeighbourTags* tags);

// The same in the lanes this processor offers.
int32_t ScreenSeeds(const AttemptScreen& screen, const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo,
                    const NeighbourTags* tags);

// The first of attempts 0 .. count-1 (count a multiple of kScreenGroup) that
// the screen leaves to the exact rules or whose first end has an internal
// neighbour in its window (by N's tags, then its full record where the tags
// leave it open), or count. The attempts are screened kScreenBatch ahead of
// the tests, so that their tags are on their way when they are tested. Every
// attempt before the returned one gets first[i] and lo[i] as Screened gives
// them.
int32_t FirstOpenAttemptWith(SeedLanes lanes, const AttemptScreen& screen, const InternalNeighbours& N,
                             const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo);
int32_t FirstOpenAttempt(const AttemptScreen& screen, const InternalNeighbours& N, const uint32_t* seeds,
                         int32_t count, int32_t* first, int32_t* lo);

}  // namespace rux
