/*
 * Finds, in a run of attempts, the first that cannot be shown to remove nothing: either the screen
 * leaves it to the exact rules, or its first end has a recorded neighbour in the window its second
 * draw can reach. The screen applies the tests of AttemptScreen::Screened to several Seed pairs at
 * once and writes first and lo; the walk then checks those positions against the neighbour
 * records, whose tags were fetched ahead. Results are indices into the run, or count when the
 * whole run misses. The vector screens load and store whole groups, so they need count to be a
 * multiple of kScreenGroup.
 */
#include "removal/screen_lanes.h"

#include <algorithm>

#if RUX_X86_LANES
#include <immintrin.h>
#endif

namespace rux {
namespace {

// The vector division shifts by 31 and masks with this value, so it holds only for kM = 2^31 - 1.
constexpr uint32_t kM = kStreamModulus;

// Goes one attempt at a time, so count need not fill a group. The failing attempt's first and lo
// are written too, but only entries before the returned index are screened positions.
int32_t ScreenPlain(const AttemptScreen& screen, const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo,
                    const NeighbourTags* tags) {
  for (int32_t i = 0; i < count; ++i) {
    if (!screen.Screened(seeds[2 * i], seeds[2 * i + 1], first[i], lo[i])) return i;
    if (tags) __builtin_prefetch(tags + first[i]);
  }
  return count;
}

// The index of the first attempt of a group whose bit is clear in screened
// (bit 2j for attempt j), or kScreenGroup; the screened attempts before it
// have their tags fetched.
inline int32_t EndOfGroup(uint32_t screened, const int32_t* first, const NeighbourTags* tags) {
  // With screened = 0x5515 the bit of attempt 3 is clear: open is 0x0040, its lowest set bit is 6,
  // and 6 / 2 gives 3.
  const uint32_t open = ~screened & 0x5555u;
  const int32_t end = open == 0 ? kScreenGroup : __builtin_ctz(open) / 2;
  if (tags)
    for (int32_t j = 0; j < end; ++j) __builtin_prefetch(tags + first[j]);
  return end;
}

// The walk with the screen of the given lanes a batch at a time.
int32_t FirstOpenByBatches(SeedLanes lanes, const AttemptScreen& screen, const InternalNeighbours& N,
                           const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo);

#if RUX_X86_LANES

// Two attempts per vector: x1 in the even 32-bit lanes, x2 in the odd ones.
// Results are worked out in the low half of each 64-bit lane (the high
// halves stay zero, so they fail every test).
struct Sse2Screen {
  // beforeM is kM - 1 with the sign bit flipped, to be compared with sums flipped the same way.
  // margin is at least 2 in all four 32-bit lanes, so a zero high half fails rest > margin and the
  // odd mask bits stay clear.
  __m128i n, n1, mask31, modulus, flip, beforeM, margin, topMargin, top, two;

  // The narrowing to 32 bits relies on the world size limit behind screens: at n = 2^24
  // firstMargin is about 2^27, but it grows with the square of n.
  __attribute__((target("sse2"))) explicit Sse2Screen(const AttemptScreen& s)
      : n(_mm_set1_epi64x(static_cast<int64_t>(s.members))),
        n1(_mm_set1_epi64x(static_cast<int64_t>(s.members - 1))),
        mask31(_mm_set1_epi64x(kM)),
        modulus(_mm_set1_epi32(static_cast<int>(kM))),
        flip(_mm_set1_epi32(static_cast<int>(0x80000000u))),
        beforeM(_mm_set1_epi32(static_cast<int>((kM - 1) ^ 0x80000000u))),
        margin(_mm_set1_epi32(static_cast<int>(s.firstMargin))),
        topMargin(_mm_set1_epi32(static_cast<int>(kM - s.firstMargin))),
        top(_mm_set1_epi32(static_cast<int>(s.topSeed))),
        two(_mm_set1_epi32(2)) {}

  // floor(t / M) and t mod M for the products t of the 64-bit lanes.
  __attribute__((target("sse2"))) void Divide(__m128i t, __m128i& quotient, __m128i& rest) const {
    // As 2^31 = M + 1, t = q * 2^31 + low equals q * M + (q + low), so s = q + low is the rest, at
    // most one M too large. For t = 5M + 3: q = 4, low = M - 1, s = M + 3, corrected to quotient 5
    // and rest 3.
    const __m128i q = _mm_srli_epi64(t, 31);
    const __m128i s = _mm_add_epi64(q, _mm_and_si128(t, mask31));
    // s can pass 2^31, where a signed comparison would see a negative number; flipping the sign
    // bits gives the unsigned order. One correction is enough because q is below n, which keeps s
    // under 2M.
    const __m128i over = _mm_cmpgt_epi32(_mm_xor_si128(s, flip), beforeM);  // s >= M, unsigned
    // over is -1 where the test holds, so subtracting it adds one to the quotient.
    quotient = _mm_sub_epi32(q, over);
    rest = _mm_sub_epi32(s, _mm_and_si128(over, modulus));
  }

  // Attempts 2k and 2k + 1 of seeds: first and lo into the low 32-bit lanes,
  // returned as the mask of the screened ones (bit 0 and bit 2 of its sign
  // bits).
  __attribute__((target("sse2"))) int Two(const uint32_t* seeds, int32_t* first, int32_t* lo) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(seeds));
    // The 32-bit multiply reads only the low half of each 64-bit lane: x1 is already there, while
    // x2 has to be shifted down.
    const __m128i x2 = _mm_srli_epi64(v, 32);
    __m128i k1, rest1, k2, rest2;
    Divide(_mm_mul_epu32(v, n), k1, rest1);
    Divide(_mm_mul_epu32(x2, n1), k2, rest2);
    // Signed comparisons serve here as long as Seeds lie below 2^31; the rests are below M.
    const __m128i ok = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(rest1, margin), _mm_cmpgt_epi32(topMargin, rest1)),
                                     _mm_cmpgt_epi32(top, x2));
    // The shuffle brings lanes 0 and 2 together, so one 64-bit store writes two adjacent
    // positions.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(first), _mm_shuffle_epi32(k1, _MM_SHUFFLE(3, 1, 2, 0)));
    // A small x2 gives a lo of -2 or -1, a window that starts before position 0.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(lo), _mm_shuffle_epi32(_mm_sub_epi32(k2, two), _MM_SHUFFLE(3, 1, 2, 0)));
    return _mm_movemask_ps(_mm_castsi128_ps(ok));
  }
};

__attribute__((target("sse2"))) int32_t ScreenSse2(const AttemptScreen& screen, const uint32_t* seeds,
                                                   int32_t count, int32_t* first, int32_t* lo,
                                                   const NeighbourTags* tags) {
  const Sse2Screen lanes(screen);
  for (int32_t base = 0; base < count; base += kScreenGroup) {
    const uint32_t* s = seeds + 2 * base;
    uint32_t screened = 0;
    // Pair j lands at bits 4j and 4j + 2, so attempt i of the group sits at bit 2i, as EndOfGroup
    // expects: j = 3 fills bits 12 and 14.
    for (int j = 0; j < kScreenGroup / 2; ++j)
      screened |= static_cast<uint32_t>(lanes.Two(s + 4 * j, first + base + 2 * j, lo + base + 2 * j)) << (4 * j);
    const int32_t end = EndOfGroup(screened, first + base, tags);
    if (end < kScreenGroup) return base + end;
  }
  return count;
}

#endif  // RUX_X86_LANES

#if RUX_AVX2_LANES

// The same with four attempts per vector.
struct Avx2Screen {
  // evens moves the four low halves into the lower 128 bits, across the halves of the register,
  // ready for one store.
  __m256i n, n1, mask31, modulus, flip, beforeM, margin, topMargin, top, two, evens;

  __attribute__((target("avx2"))) explicit Avx2Screen(const AttemptScreen& s)
      : n(_mm256_set1_epi64x(static_cast<int64_t>(s.members))),
        n1(_mm256_set1_epi64x(static_cast<int64_t>(s.members - 1))),
        mask31(_mm256_set1_epi64x(kM)),
        modulus(_mm256_set1_epi32(static_cast<int>(kM))),
        flip(_mm256_set1_epi32(static_cast<int>(0x80000000u))),
        beforeM(_mm256_set1_epi32(static_cast<int>((kM - 1) ^ 0x80000000u))),
        margin(_mm256_set1_epi32(static_cast<int>(s.firstMargin))),
        topMargin(_mm256_set1_epi32(static_cast<int>(kM - s.firstMargin))),
        top(_mm256_set1_epi32(static_cast<int>(s.topSeed))),
        two(_mm256_set1_epi32(2)),
        evens(_mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7)) {}

  __attribute__((target("avx2"))) void Divide(__m256i t, __m256i& quotient, __m256i& rest) const {
    const __m256i q = _mm256_srli_epi64(t, 31);
    const __m256i s = _mm256_add_epi64(q, _mm256_and_si256(t, mask31));
    const __m256i over = _mm256_cmpgt_epi32(_mm256_xor_si256(s, flip), beforeM);
    quotient = _mm256_sub_epi32(q, over);
    rest = _mm256_sub_epi32(s, _mm256_and_si256(over, modulus));
  }

  // Attempts 4k .. 4k + 3: the mask has bits 0, 2, 4, 6.
  __attribute__((target("avx2"))) int Four(const uint32_t* seeds, int32_t* first, int32_t* lo) const {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seeds));
    const __m256i x2 = _mm256_srli_epi64(v, 32);
    __m256i k1, rest1, k2, rest2;
    Divide(_mm256_mul_epu32(v, n), k1, rest1);
    Divide(_mm256_mul_epu32(x2, n1), k2, rest2);
    const __m256i ok =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(rest1, margin), _mm256_cmpgt_epi32(topMargin, rest1)),
                         _mm256_cmpgt_epi32(top, x2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first),
                     _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(k1, evens)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo),
                     _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_sub_epi32(k2, two), evens)));
    return _mm256_movemask_ps(_mm256_castsi256_ps(ok));
  }
};

__attribute__((target("avx2"))) int32_t ScreenAvx2(const AttemptScreen& screen, const uint32_t* seeds,
                                                   int32_t count, int32_t* first, int32_t* lo,
                                                   const NeighbourTags* tags) {
  const Avx2Screen lanes(screen);
  for (int32_t base = 0; base < count; base += kScreenGroup) {
    const uint32_t* s = seeds + 2 * base;
    // The second mask moves up 8 bits, so attempt 4 lands on bit 8.
    const uint32_t screened = static_cast<uint32_t>(lanes.Four(s, first + base, lo + base)) |
                              static_cast<uint32_t>(lanes.Four(s + 8, first + base + 4, lo + base + 4)) << 8;
    const int32_t end = EndOfGroup(screened, first + base, tags);
    if (end < kScreenGroup) return base + end;
  }
  return count;
}

// The tags' test in one vector: each tag's distance above lo, lowered by
// kWindow - 1 with saturation, is zero for a tag in the window; the last
// entry's distance from 0, lowered by 0, is zero for partial tags.
struct Avx2Tags {
  // keep and spread are zero in the last entry alone, which is thus tested for being zero and not
  // against the window.
  __m256i keep, spread, zero;
  __attribute__((target("avx2"))) Avx2Tags()
      : keep(_mm256_setr_epi16(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0)),
        spread(_mm256_setr_epi16(kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1,
                                 kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1, kWindow - 1,
                                 kWindow - 1, kWindow - 1, kWindow - 1, 0)),
        zero(_mm256_setzero_si256()) {}

  // The mask of matching entries, two bits each; bits 30 and 31 for partial
  // tags.
  __attribute__((target("avx2"))) uint32_t Matches(const NeighbourTags& t, int32_t lo) const {
    // An aligned load: t.Tag must start on a 32-byte boundary.
    const __m256i tags = _mm256_load_si256(reinterpret_cast<const __m256i*>(t.Tag));
    const __m256i low = _mm256_and_si256(_mm256_set1_epi16(static_cast<int16_t>(lo)), keep);
    // The subtraction wraps, so a tag below lo ends up far away. With kWindow = 5 and lo = 100,
    // tag 104 is at distance 4 and drops to 0, while tag 99 is at 65535 and stays nonzero. A
    // negative lo works too: from -2, tag 1 is at distance 3.
    const __m256i near = _mm256_subs_epu16(_mm256_sub_epi16(tags, low), spread);
    return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(near, zero)));
  }
};

// Screening and testing advance together, the screen about kScreenBatch attempts in front, so that
// fetched tags have time to arrive before they are read.
__attribute__((target("avx2"))) int32_t FirstOpenAvx2(const AttemptScreen& screen, const InternalNeighbours& N,
                                                      const uint32_t* seeds, int32_t count, int32_t* first,
                                                      int32_t* lo) {
  const Avx2Screen lanes(screen);
  const Avx2Tags test;
  const NeighbourTags* tags = N.Tags();
  const int32_t shift = N.TagShift();
  int32_t screened = 0;  // attempts screened so far
  int32_t open = count;  // the first attempt the screen leaves to the exact rules
  // The lambda is a function of its own and needs the target attribute again to use these vectors.
  auto screenGroup = [&]() __attribute__((target("avx2"))) {
    const uint32_t* s = seeds + 2 * screened;
    const uint32_t passed = static_cast<uint32_t>(lanes.Four(s, first + screened, lo + screened)) |
                            static_cast<uint32_t>(lanes.Four(s + 8, first + screened + 4, lo + screened + 4)) << 8;
    const int32_t end = EndOfGroup(passed, first + screened, tags);
    // Setting open ends the screening and shortens the test loop. It cannot fall to i or below,
    // because the group screened lies wholly after the attempt being tested.
    if (end < kScreenGroup) open = screened + end;
    screened += kScreenGroup;
  };
  while (screened < count && open == count && screened < kScreenBatch) screenGroup();
  for (int32_t i = 0; i < open; ++i) {
    // One more group is screened for each group tested, which keeps the lead steady.
    if (i % kScreenGroup == 0 && screened < count && open == count) screenGroup();
    const NeighbourTags& t = tags[first[i]];
    const uint32_t matches = test.Matches(t, lo[i]);
    // No tag in the window and no partial mark: a miss, settled without reading the record.
    if (matches == 0) continue;
    // For partial tags a no from the map settles the miss, even if one of the other entries
    // matched.
    if ((matches >> 30) != 0 && !TagMapMayHold(t, shift, lo[i])) continue;
    // A tag compares 16 bits only, so a match is a hint and the record decides; without a
    // neighbour there the walk goes on.
    if (N.RecordWithin(first[i], lo[i])) return i;
  }
  return open;
}

#endif  // RUX_AVX2_LANES

// Keeps one batch screened ahead of the batch under test. If the screen stops at the fourth
// attempt of the second batch, the first batch is tested in full, then three attempts more, and
// that fourth index is returned unless a neighbour turned up earlier.
int32_t FirstOpenByBatches(SeedLanes lanes, const AttemptScreen& screen, const InternalNeighbours& N,
                           const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo) {
  int32_t screened = 0;
  int32_t open = count;
  auto screenBatch = [&] {
    const int32_t size = std::min(kScreenBatch, count - screened);
    const int32_t end = ScreenSeedsWith(lanes, screen, seeds + 2 * screened, size, first + screened, lo + screened,
                                        N.Tags());
    if (end < size) open = screened + end;
    screened += size;
  };
  screenBatch();
  for (int32_t tested = 0; tested < open;) {
    // Taken before the next batch is screened, so this round tests only attempts whose tags were
    // asked for earlier.
    const int32_t upTo = std::min(screened, open);
    if (screened < open) screenBatch();
    for (; tested < upTo; ++tested)
      if (N.AnyWithin(first[tested], lo[tested])) return tested;
  }
  return open;
}

}  // namespace

// The order of SeedLanes matters: a request wider than the machine offers is lowered to what it
// has, which keeps unsupported instructions from running.
int32_t ScreenSeedsWith(SeedLanes lanes, const AttemptScreen& screen, const uint32_t* seeds, int32_t count,
                        int32_t* first, int32_t* lo, const NeighbourTags* tags) {
  // The vector screens do not look at this flag themselves. Returning 0 leaves the very first
  // attempt to the exact rules.
  if (!screen.screens) return 0;
  if (lanes > AvailableSeedLanes()) lanes = AvailableSeedLanes();
#if RUX_AVX2_LANES
  if (lanes >= SeedLanes::Avx2) return ScreenAvx2(screen, seeds, count, first, lo, tags);
#endif
#if RUX_X86_LANES
  if (lanes != SeedLanes::Plain) return ScreenSse2(screen, seeds, count, first, lo, tags);
#endif
  return ScreenPlain(screen, seeds, count, first, lo, tags);
}

int32_t ScreenSeeds(const AttemptScreen& screen, const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo,
                    const NeighbourTags* tags) {
  return ScreenSeedsWith(AvailableSeedLanes(), screen, seeds, count, first, lo, tags);
}

// Only the Avx2 lanes have a walk that also tests tags in vectors; narrower ones screen in batches
// and ask AnyWithin for each attempt.
int32_t FirstOpenAttemptWith(SeedLanes lanes, const AttemptScreen& screen, const InternalNeighbours& N,
                             const uint32_t* seeds, int32_t count, int32_t* first, int32_t* lo) {
  if (!screen.screens) return 0;
  if (lanes > AvailableSeedLanes()) lanes = AvailableSeedLanes();
#if RUX_AVX2_LANES
  if (lanes >= SeedLanes::Avx2) return FirstOpenAvx2(screen, N, seeds, count, first, lo);
#endif
  return FirstOpenByBatches(lanes, screen, N, seeds, count, first, lo);
}

int32_t FirstOpenAttempt(const AttemptScreen& screen, const InternalNeighbours& N, const uint32_t* seeds,
                         int32_t count, int32_t* first, int32_t* lo) {
  return FirstOpenAttemptWith(AvailableSeedLanes(), screen, N, seeds, count, first, lo);
}

}  // namespace rux
