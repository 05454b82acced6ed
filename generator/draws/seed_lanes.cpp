#include "draws/seed_lanes.h"

#include "draws/random_stream.h"

#if RUX_X86_LANES
#include <immintrin.h>
#endif

namespace rux {
namespace {

constexpr uint32_t kA = 48271u;
constexpr uint32_t kM = kStreamModulus;

constexpr uint32_t PowerOfA(int j) {
  uint64_t p = 1;
  for (int i = 0; i < j; ++i) p = p * kA % kM;
  return static_cast<uint32_t>(p);
}

// The plain steps, four Seeds from one at a time: x(k+j) = 48271^j x(k) + y(j).
void FillPlain(StreamState& stream, uint32_t* seeds, int count) {
  constexpr uint32_t a1 = PowerOfA(1), a2 = PowerOfA(2), a3 = PowerOfA(3), a4 = PowerOfA(4);
  uint32_t x = stream.Seed, state = stream.RandState;
  for (int k = 0; k < count; k += 4) {
    const uint32_t y1 = NextRand(state);
    const uint32_t y2 = NextSeed(y1, NextRand(state));
    const uint32_t y3 = NextSeed(y2, NextRand(state));
    const uint32_t y4 = NextSeed(y3, NextRand(state));
    seeds[k] = FoldMersenne(uint64_t{a1} * x + y1);
    seeds[k + 1] = FoldMersenne(uint64_t{a2} * x + y2);
    seeds[k + 2] = FoldMersenne(uint64_t{a3} * x + y3);
    x = seeds[k + 3] = FoldMersenne(uint64_t{a4} * x + y4);
  }
  stream = {x, state};
}

uint32_t PlainContribution(uint32_t rand, int count) {
  uint32_t y = 0;
  for (int k = 0; k < count; ++k) y = NextSeed(y, NextRand(rand));
  return y;
}

// The source states at the lane starts, lane b starting stretch * b draws on.
template <int Lanes>
void LaneSources(uint32_t rand, int stretch, uint32_t* starts) {
  const RandJump jump = RandJumpFor(static_cast<uint64_t>(stretch));
  starts[0] = rand;
  for (int b = 1; b < Lanes; ++b) starts[b] = jump.Apply(starts[b - 1]);
}

// The Seeds at the lane starts from the first one and the lanes' y.
template <int Lanes>
void LaneStarts(uint32_t seed, int stretch, const uint32_t* y, uint32_t* starts) {
  const uint64_t factor = SeedFactor(static_cast<uint64_t>(stretch));
  starts[0] = seed;
  for (int b = 1; b < Lanes; ++b) starts[b] = FoldMersenne(factor * starts[b - 1] + y[b - 1]);
}

#if RUX_X86_LANES

// SSE2, four lanes. One step per lane: v < 2^32 stands for v mod M; 48271 v
// is below 2^48 and folds (2^31 = 1 mod M) to below 2^31 + 2^17, and with r
// added stays below 2^32. Even and odd lanes are multiplied apart.
__attribute__((target("sse2"))) inline __m128i StepSse2(__m128i v, __m128i r) {
  const __m128i a = _mm_set1_epi64x(kA), m = _mm_set1_epi64x(kM);
  __m128i even = _mm_mul_epu32(v, a);
  __m128i odd = _mm_mul_epu32(_mm_srli_epi64(v, 32), a);
  even = _mm_add_epi64(_mm_and_si128(even, m), _mm_srli_epi64(even, 31));
  odd = _mm_add_epi64(_mm_and_si128(odd, m), _mm_srli_epi64(odd, 31));
  return _mm_add_epi32(_mm_or_si128(even, _mm_slli_epi64(odd, 32)), r);
}

// v mod M for v below 2M (v >= M as unsigned numbers, compared signed with
// the top bits flipped).
__attribute__((target("sse2"))) inline __m128i ReduceSse2(__m128i v) {
  const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i over =
      _mm_cmpgt_epi32(_mm_xor_si128(v, flip), _mm_set1_epi32(static_cast<int>((kM - 1) ^ 0x80000000u)));
  return _mm_sub_epi32(v, _mm_and_si128(over, _mm_set1_epi32(static_cast<int>(kM))));
}

// The next source state of every lane and its value r (SSE2 multiplies only
// even lanes, so the odd ones go apart).
__attribute__((target("sse2"))) inline __m128i SourceSse2(__m128i& rand) {
  const __m128i mul = _mm_set1_epi32(static_cast<int>(kRandMultiplier));
  const __m128i even = _mm_mul_epu32(rand, mul);
  const __m128i odd = _mm_mul_epu32(_mm_srli_si128(rand, 4), mul);
  rand = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  rand = _mm_add_epi32(rand, _mm_set1_epi32(static_cast<int>(kRandIncrement)));
  return _mm_and_si128(_mm_srli_epi32(rand, 16), _mm_set1_epi32(0x7FFF));
}

// Two vectors of four lanes each, so that two chains of steps overlap.
__attribute__((target("sse2"))) void ContributionsSse2(const uint32_t* sources, int stretch, uint32_t* y) {
  __m128i rand0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources));
  __m128i rand1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources + 4));
  __m128i v0 = _mm_setzero_si128(), v1 = _mm_setzero_si128();
  for (int i = 0; i < stretch; ++i) {
    v0 = StepSse2(v0, SourceSse2(rand0));
    v1 = StepSse2(v1, SourceSse2(rand1));
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(y), ReduceSse2(v0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(y + 4), ReduceSse2(v1));
}

// Four steps of four lanes, transposed so that each lane's four Seeds are
// stored together.
__attribute__((target("sse2"))) inline void StoreFourSse2(const __m128i* s, uint32_t* seeds, int stretch) {
  const __m128i t0 = _mm_unpacklo_epi32(s[0], s[1]), t1 = _mm_unpacklo_epi32(s[2], s[3]);
  const __m128i t2 = _mm_unpackhi_epi32(s[0], s[1]), t3 = _mm_unpackhi_epi32(s[2], s[3]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(seeds), _mm_unpacklo_epi64(t0, t1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(seeds + stretch), _mm_unpackhi_epi64(t0, t1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(seeds + 2 * stretch), _mm_unpacklo_epi64(t2, t3));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(seeds + 3 * stretch), _mm_unpackhi_epi64(t2, t3));
}

// stretch is a multiple of 4.
__attribute__((target("sse2"))) void SeedsSse2(const uint32_t* sources, const uint32_t* starts, int stretch,
                                               uint32_t* seeds) {
  __m128i rand0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources));
  __m128i rand1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sources + 4));
  __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts));
  __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(starts + 4));
  for (int i = 0; i < stretch; i += 4) {
    __m128i s0[4], s1[4];
    for (int j = 0; j < 4; ++j) {
      s0[j] = ReduceSse2(v0 = StepSse2(v0, SourceSse2(rand0)));
      s1[j] = ReduceSse2(v1 = StepSse2(v1, SourceSse2(rand1)));
    }
    StoreFourSse2(s0, seeds + i, stretch);
    StoreFourSse2(s1, seeds + 4 * stretch + i, stretch);
  }
}

#endif  // RUX_X86_LANES

#if RUX_AVX2_LANES

// The same in eight lanes.
__attribute__((target("avx2"))) inline __m256i StepAvx2(__m256i v, __m256i r) {
  const __m256i a = _mm256_set1_epi64x(kA), m = _mm256_set1_epi64x(kM);
  __m256i even = _mm256_mul_epu32(v, a);
  __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(v, 32), a);
  even = _mm256_add_epi64(_mm256_and_si256(even, m), _mm256_srli_epi64(even, 31));
  odd = _mm256_add_epi64(_mm256_and_si256(odd, m), _mm256_srli_epi64(odd, 31));
  return _mm256_add_epi32(_mm256_or_si256(even, _mm256_slli_epi64(odd, 32)), r);
}

// v mod M for v below 2M: v - M wraps above v unless v >= M.
__attribute__((target("avx2"))) inline __m256i ReduceAvx2(__m256i v) {
  return _mm256_min_epu32(v, _mm256_sub_epi32(v, _mm256_set1_epi32(static_cast<int>(kM))));
}

__attribute__((target("avx2"))) inline __m256i SourceAvx2(__m256i& rand) {
  rand = _mm256_add_epi32(_mm256_mullo_epi32(rand, _mm256_set1_epi32(static_cast<int>(kRandMultiplier))),
                          _mm256_set1_epi32(static_cast<int>(kRandIncrement)));
  return _mm256_and_si256(_mm256_srli_epi32(rand, 16), _mm256_set1_epi32(0x7FFF));
}

// Two vectors of eight lanes each, so that two chains of steps overlap.
__attribute__((target("avx2"))) void ContributionsAvx2(const uint32_t* sources, int stretch, uint32_t* y) {
  __m256i rand0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sources));
  __m256i rand1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sources + 8));
  __m256i v0 = _mm256_setzero_si256(), v1 = _mm256_setzero_si256();
  for (int i = 0; i < stretch; ++i) {
    v0 = StepAvx2(v0, SourceAvx2(rand0));
    v1 = StepAvx2(v1, SourceAvx2(rand1));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(y), ReduceAvx2(v0));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(y + 8), ReduceAvx2(v1));
}

// Eight steps of eight lanes, transposed (8 x 8) so that each lane's eight
// Seeds are stored together.
__attribute__((target("avx2"))) inline void StoreEightAvx2(const __m256i* s, uint32_t* seeds, int stretch) {
  const __m256i t0 = _mm256_unpacklo_epi32(s[0], s[1]), t1 = _mm256_unpackhi_epi32(s[0], s[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(s[2], s[3]), t3 = _mm256_unpackhi_epi32(s[2], s[3]);
  const __m256i t4 = _mm256_unpacklo_epi32(s[4], s[5]), t5 = _mm256_unpackhi_epi32(s[4], s[5]);
  const __m256i t6 = _mm256_unpacklo_epi32(s[6], s[7]), t7 = _mm256_unpackhi_epi32(s[6], s[7]);
  const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
  const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
  const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
  const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
  const __m256i rows[8] = {
      _mm256_permute2x128_si256(u0, u4, 0x20), _mm256_permute2x128_si256(u1, u5, 0x20),
      _mm256_permute2x128_si256(u2, u6, 0x20), _mm256_permute2x128_si256(u3, u7, 0x20),
      _mm256_permute2x128_si256(u0, u4, 0x31), _mm256_permute2x128_si256(u1, u5, 0x31),
      _mm256_permute2x128_si256(u2, u6, 0x31), _mm256_permute2x128_si256(u3, u7, 0x31)};
  for (int b = 0; b < 8; ++b) _mm256_storeu_si256(reinterpret_cast<__m256i*>(seeds + b * stretch), rows[b]);
}

// stretch is a multiple of 8.
__attribute__((target("avx2"))) void SeedsAvx2(const uint32_t* sources, const uint32_t* starts, int stretch,
                                               uint32_t* seeds) {
  __m256i rand0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sources));
  __m256i rand1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sources + 8));
  __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts));
  __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(starts + 8));
  for (int i = 0; i < stretch; i += 8) {
    __m256i s0[8], s1[8];
    for (int j = 0; j < 8; ++j) {
      s0[j] = ReduceAvx2(v0 = StepAvx2(v0, SourceAvx2(rand0)));
      s1[j] = ReduceAvx2(v1 = StepAvx2(v1, SourceAvx2(rand1)));
    }
    StoreEightAvx2(s0, seeds + i, stretch);
    StoreEightAvx2(s1, seeds + 8 * stretch + i, stretch);
  }
}

#endif  // RUX_AVX2_LANES

#if RUX_AVX512_LANES

// GCC 12's AVX-512 intrinsics start their results from an undefined vector,
// which its flow analysis reports as read uninitialised once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// The same in sixteen lanes per vector.
__attribute__((target("avx512f"))) inline __m512i StepAvx512(__m512i v, __m512i r) {
  const __m512i a = _mm512_set1_epi64(kA), m = _mm512_set1_epi64(kM);
  __m512i even = _mm512_mul_epu32(v, a);
  __m512i odd = _mm512_mul_epu32(_mm512_srli_epi64(v, 32), a);
  even = _mm512_add_epi64(_mm512_and_si512(even, m), _mm512_srli_epi64(even, 31));
  odd = _mm512_add_epi64(_mm512_and_si512(odd, m), _mm512_srli_epi64(odd, 31));
  return _mm512_add_epi32(_mm512_or_si512(even, _mm512_slli_epi64(odd, 32)), r);
}

__attribute__((target("avx512f"))) inline __m512i ReduceAvx512(__m512i v) {
  return _mm512_min_epu32(v, _mm512_sub_epi32(v, _mm512_set1_epi32(static_cast<int>(kM))));
}

__attribute__((target("avx512f"))) inline __m512i SourceAvx512(__m512i& rand) {
  rand = _mm512_add_epi32(_mm512_mullo_epi32(rand, _mm512_set1_epi32(static_cast<int>(kRandMultiplier))),
                          _mm512_set1_epi32(static_cast<int>(kRandIncrement)));
  return _mm512_and_si512(_mm512_srli_epi32(rand, 16), _mm512_set1_epi32(0x7FFF));
}

// Two vectors of sixteen lanes each.
__attribute__((target("avx512f"))) void ContributionsAvx512(const uint32_t* sources, int stretch, uint32_t* y) {
  __m512i rand0 = _mm512_loadu_si512(sources);
  __m512i rand1 = _mm512_loadu_si512(sources + 16);
  __m512i v0 = _mm512_setzero_si512(), v1 = _mm512_setzero_si512();
  for (int i = 0; i < stretch; ++i) {
    v0 = StepAvx512(v0, SourceAvx512(rand0));
    v1 = StepAvx512(v1, SourceAvx512(rand1));
  }
  _mm512_storeu_si512(y, ReduceAvx512(v0));
  _mm512_storeu_si512(y + 16, ReduceAvx512(v1));
}

// Eight steps of sixteen lanes: each half vector goes through the 8 x 8
// transpose of the AVX2 lanes.
__attribute__((target("avx512f"))) inline void StoreEightAvx512(const __m512i* s, uint32_t* seeds, int stretch) {
  __m256i low[8], high[8];
  for (int j = 0; j < 8; ++j) {
    low[j] = _mm512_castsi512_si256(s[j]);
    high[j] = _mm512_extracti64x4_epi64(s[j], 1);
  }
  StoreEightAvx2(low, seeds, stretch);
  StoreEightAvx2(high, seeds + 8 * stretch, stretch);
}

// stretch is a multiple of 8.
__attribute__((target("avx512f"))) void SeedsAvx512(const uint32_t* sources, const uint32_t* starts, int stretch,
                                                    uint32_t* seeds) {
  __m512i rand0 = _mm512_loadu_si512(sources);
  __m512i rand1 = _mm512_loadu_si512(sources + 16);
  __m512i v0 = _mm512_loadu_si512(starts);
  __m512i v1 = _mm512_loadu_si512(starts + 16);
  for (int i = 0; i < stretch; i += 8) {
    __m512i s0[8], s1[8];
    for (int j = 0; j < 8; ++j) {
      s0[j] = ReduceAvx512(v0 = StepAvx512(v0, SourceAvx512(rand0)));
      s1[j] = ReduceAvx512(v1 = StepAvx512(v1, SourceAvx512(rand1)));
    }
    StoreEightAvx512(s0, seeds + i, stretch);
    StoreEightAvx512(s1, seeds + 16 * stretch + i, stretch);
  }
}

#pragma GCC diagnostic pop

#endif  // RUX_AVX512_LANES

SeedLanes DetectSeedLanes() {
#if RUX_X86_LANES
  __builtin_cpu_init();
#if RUX_AVX512_LANES
  if (__builtin_cpu_supports("avx512f")) return SeedLanes::Avx512;
#endif
#if RUX_AVX2_LANES
  if (__builtin_cpu_supports("avx2")) return SeedLanes::Avx2;
#endif
  if (__builtin_cpu_supports("sse2")) return SeedLanes::Sse2;
#endif
  return SeedLanes::Plain;
}

// The lanes of each kind, and the steps per lane that its stores take at once.
constexpr int LaneCount(SeedLanes lanes) {
  return lanes == SeedLanes::Avx512 ? 32 : lanes == SeedLanes::Avx2 ? 16 : lanes == SeedLanes::Sse2 ? 8 : 1;
}
constexpr int StoreSteps(SeedLanes lanes) { return lanes == SeedLanes::Sse2 ? 4 : lanes == SeedLanes::Plain ? 1 : 8; }

SeedLanes Usable(SeedLanes lanes) {
  const SeedLanes available = AvailableSeedLanes();
  return lanes > available ? available : lanes;
}

// Blocks shorter than this take plain steps: the lanes' set-up (two chains of
// a few products across the lanes) outweighs their speed below it.
constexpr int kShortestLaneBlock = 128;

}  // namespace

SeedLanes AvailableSeedLanes() {
  static const SeedLanes lanes = DetectSeedLanes();
  return lanes;
}

void FillSeedsWith(SeedLanes lanes, StreamState& stream, uint32_t* seeds, int count) {
  lanes = Usable(lanes);
  // A block too short for the widest lanes takes the next ones.
  if (lanes == SeedLanes::Avx512 && count < LaneCount(lanes) * StoreSteps(lanes)) lanes = SeedLanes::Avx2;
  const int width = LaneCount(lanes);
  const int unit = width * StoreSteps(lanes);
  const int shared = count < kShortestLaneBlock ? 0 : count - count % unit;
  if (lanes != SeedLanes::Plain && shared > 0) {
    const int stretch = shared / width;
    alignas(64) uint32_t sources[32], y[32], starts[32];
#if RUX_AVX512_LANES
    if (lanes == SeedLanes::Avx512) {
      LaneSources<32>(stream.RandState, stretch, sources);
      ContributionsAvx512(sources, stretch, y);
      LaneStarts<32>(stream.Seed, stretch, y, starts);
      SeedsAvx512(sources, starts, stretch, seeds);
    }
#endif
#if RUX_AVX2_LANES
    if (lanes == SeedLanes::Avx2) {
      LaneSources<16>(stream.RandState, stretch, sources);
      ContributionsAvx2(sources, stretch, y);
      LaneStarts<16>(stream.Seed, stretch, y, starts);
      SeedsAvx2(sources, starts, stretch, seeds);
    }
#endif
#if RUX_X86_LANES
    if (lanes == SeedLanes::Sse2) {
      LaneSources<8>(stream.RandState, stretch, sources);
      ContributionsSse2(sources, stretch, y);
      LaneStarts<8>(stream.Seed, stretch, y, starts);
      SeedsSse2(sources, starts, stretch, seeds);
    }
#endif
    stream = {seeds[shared - 1], RandJumpFor(static_cast<uint64_t>(shared)).Apply(stream.RandState)};
    seeds += shared;
    count -= shared;
  }
  if (count > 0) FillPlain(stream, seeds, count);
}

uint32_t BlockContribution(uint32_t rand, int count) {
  const SeedLanes lanes = AvailableSeedLanes();
  const int width = LaneCount(lanes);
  if (lanes == SeedLanes::Plain || count < kShortestLaneBlock || count % width != 0)
    return PlainContribution(rand, count);
  const int stretch = count / width;
  alignas(64) uint32_t sources[32], y[32] = {};
#if RUX_AVX512_LANES
  if (lanes == SeedLanes::Avx512) {
    LaneSources<32>(rand, stretch, sources);
    ContributionsAvx512(sources, stretch, y);
  }
#endif
#if RUX_AVX2_LANES
  if (lanes == SeedLanes::Avx2) {
    LaneSources<16>(rand, stretch, sources);
    ContributionsAvx2(sources, stretch, y);
  }
#endif
#if RUX_X86_LANES
  if (lanes == SeedLanes::Sse2) {
    LaneSources<8>(rand, stretch, sources);
    ContributionsSse2(sources, stretch, y);
  }
#endif
  // The lanes' y joined in order: y = 48271^stretch y(earlier lanes) + y(b).
  const uint64_t factor = SeedFactor(static_cast<uint64_t>(stretch));
  uint32_t total = 0;
  for (int b = 0; b < width; ++b) total = FoldMersenne(factor * total + y[b]);
  return total;
}

}  // namespace rux
