// The stream's Seeds made in SIMD lanes, chosen at run time by what the
// processor offers: AVX-512 (sixteen lanes per vector), else AVX2 (eight),
// else SSE2 (four), else plain steps; two vectors run side by side.
// Every kind gives the Seeds that stepping gives, bit for bit.
//
// A block of count draws is cut into one stretch per lane. The step is affine,
// x' = (48271 x + r) mod M, so stretch b ends at 48271^L X(b) + y(b), where
// X(b) is the Seed at its start and y(b) the same recurrence run from 0 on the
// stretch's source values. Pass one runs every lane from 0 at once and gives
// the y(b); a short scalar chain gives the X(b); pass two runs every lane from
// its X(b) and writes the Seeds in stream order. Inside the lanes the Seeds
// are carried below 2^32, not fully reduced (48271 is below 2^16, so one fold
// keeps them there), and brought into [0, M) only where they are written.
#pragma once

#include <cstdint>

#include <rux/rux.h>

// Which lanes a build can hold. MinGW-w64's compilers do not align the stack
// to 32 bytes, so spilled AVX2 registers would be stored misaligned: Windows
// builds stop at SSE2.
#if defined(__x86_64__) || defined(__i386__)
#define RUX_X86_LANES 1
#else
#define RUX_X86_LANES 0
#endif
#if RUX_X86_LANES && !defined(_WIN32)
#define RUX_AVX2_LANES 1
#define RUX_AVX512_LANES 1
#else
#define RUX_AVX2_LANES 0
#define RUX_AVX512_LANES 0
#endif

namespace rux {

enum class SeedLanes { Plain, Sse2, Avx2, Avx512 };

// The lanes this processor runs (decided once, on first use).
SeedLanes AvailableSeedLanes();

// The Seeds of the next count draws (count a multiple of 4) into seeds, and
// stream advanced past them, made with the given kind of lanes; a kind the
// processor lacks falls back to the next smaller one, and blocks too short to
// share out take plain steps.
void FillSeedsWith(SeedLanes lanes, StreamState& stream, uint32_t* seeds, int count);

// The Seed after count draws (a multiple of 4) from Seed 0 and source state
// rand: a block's contribution y in its jump-ahead 48271^count x + y.
uint32_t BlockContribution(uint32_t rand, int count);

}  // namespace rux
