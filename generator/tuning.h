// The constants that make the generator fast and change no network: each one
// only decides how much work is done ahead, where a structure is kept, or when
// the team takes over. Beside each, the command and the figure that chose it,
// where one was recorded. Figures are seconds of one call on this project's
// 15-thread development machine unless said otherwise.
#pragma once

#include <chrono>
#include <cstdint>

namespace rux {

// Worlds of at most this many members answer degree-weighted choices (and the
// removal's against-degree choice) by one pass over their members' degrees;
// larger ones keep trees of degree sums, built when the world grows past this
// size.
// Chosen with alternating single runs of build/bench/rux_generate_time, one
// core, medians of 3: the scans took 10^6; 10000,5 from 17.6 s to 14.1 s and
// 10^6; 100000,5 from 7.9 s to 5.9 s. No run compared other sizes than 256.
constexpr int32_t kScanMembers = 256;

// Worlds from this size on keep neighbour position records once a removal
// search runs in them; smaller worlds' searches read the neighbour lists. No
// measurement of this threshold was recorded.
constexpr int32_t kTrackedWorldSize = 128;

// The look-ahead of the growth iterations (model/look_ahead.h) plans this many
// iterations ahead and runs kLookAheadStages dependent prefetch stages (world
// record, the world's degrees and members, the guessed member's node record,
// its list). It runs in calls of at least kLookAheadMinWorlds worlds
// whose mean size is scanned (at most kScanMembers). With 4 iterations and 5
// stages (the member entry a stage of its own) alternating runs of
// rux_generate_time (one core, load 13-16, medians of 4) took 10^6; 10000,5
// from 6.18 s without the look-ahead to 5.46 s, and 10^6; 100000,5 from 3.67 s
// to 3.10 s. 4 stages against 5 gave median ratios of 0.955-0.969 in four sets
// of 7-9 runs at 10^6; 10000,5 and 0.947 in 9 at 10^6; 100000,5 (CPU time,
// side by side or alternating, load 15-26; single pairs ranged 0.87-1.41),
// and with 16-byte node records 1.034 and 0.965 (7 runs each) and 0.882 (7).
// 6 or 8 iterations ahead measured no better than 4. A plan `a` iterations
// behind the next one runs only its first kLookAheadStages - a stages (one
// stage per iteration as it comes nearer): against every plan running its
// next stage at every call, bench/ab_compare.sh (15 rounds, medians of the
// ratios) gave 0.950 and 0.964 at 10^6; 10000,5, 0.959 and 0.937 at 10^6;
// 100000,5; with that rule 6 iterations against 4 gave 0.994 and 1.072.
constexpr int32_t kLookAheadIterations = 4;
constexpr int32_t kLookAheadStages = 4;
constexpr int32_t kLookAheadMinWorlds = 64;

// The inter-world event asks for the world records of its next attempt only
// in calls of more than this many worlds: 64 records of 192 bytes stay in the
// L1 and L2 caches, and the eight Seeds and two world choices it takes to
// know them are then work for nothing. With the new-node event's prefetch of
// a target's record by id, in one process against the build before (bench/
// ab_compare.sh, CPU time, medians of 21 rounds' ratios, load 3-9): 0.954 at
// 10^5; 10,5, 0.973 at 3 x 10^5; 10,5. No other threshold was measured.
constexpr int32_t kCachedWorlds = 64;

// The sequential removal search draws attempts ahead in chunks, starting with
// kFirstSearchChunk and growing fourfold to kSearchChunk: a search in a small
// world ends after a few attempts, one in a large world after hundreds. With
// the Seeds made in SIMD lanes (blocks of 128 draws and more), chunks of up to
// 256 attempts let a long search draw in lanes. Growing fourfold rather than
// twofold took the best CPU time of rux_generate_time (one core, alternating)
// from 0.168, 0.154, 0.160 s to 0.166, 0.145, 0.153 s at 2 x 10^4; 1,5 and
// from 3.43, 3.39, 3.57 s to 3.30, 3.06, 3.42 s at 10^5; 1,5 (load 40-50).
// (With plain steps, chunks of 64 and 128 attempts made no difference beyond
// the noise at 10^5; 1,5.)
constexpr int kSearchChunk = 256;
constexpr int kFirstSearchChunk = 8;

// Attempts screened together before their first ends' records are read, so
// that the records' fetches overlap; the team's prelude walks batches of the
// same size; the sequential search screens this many attempts ahead of the
// tests of their tags. Equal to the sequential chunk before chunks grew to 256
// attempts; no separate measurement was recorded.
constexpr int32_t kScreenBatch = 32;

// A removal search goes to the team only in worlds of at least
// kTeamMinMembers members, and only once its first kTeamPrelude attempts were
// all misses. A search's length is close to geometric, so the misses of a
// prelude say little about how long it goes on: the prelude only keeps the
// searches that end at once off the team. With the team's searches on draws
// made ahead, chosen with alternating runs of `rux_thread_benchmark --time 8`
// (8 threads, load 8 to 25, five runs each, medians): 2048 members and 8
// attempts took 2 x 10^4; 1,5 0.126 s where 16384 and 128 took 0.151 s (4096
// and 32: 0.121 s), 10^5; 1,5 0.986 s against 1.295 s (1.118 s), 10^5; 10,5
// 1.131 s against 1.259 s (1.164 s); at 3 x 10^5; 10,5 two runs each gave
// 3.99 and 4.31 s against 5.62 and 5.55 s (4096 and 32: 5.13, 4.59 s; 512
// and 8: 4.11, 4.10 s). bench/run_thread_benchmarks.sh --break-even runs the
// grid of these settings.
constexpr int32_t kTeamMinMembers = 2048;
constexpr int32_t kTeamPrelude = 8;

// Attempts in one chunk of the team's search (two draws each): the unit the
// workers claim. No measurement of other sizes was recorded.
constexpr int32_t kSearchChunkAttempts = 256;

// The team's idle workers make the draws ahead of the caller from where its
// last team search ended (threads/seeds_ahead.h), kAheadBlocks blocks of
// kAheadBlockDraws draws: room for the draws up to the next team search and
// for that search. rux_thread_benchmark --ahead-rate made all 2 MB in 235 us
// with 8 threads and 172 us with 15 (load 22) in blocks of 2048 draws, where
// blocks of 512 draws (more claims and hand-overs per draw) took 417 us and
// 990 us. With blocks of 512 draws, 1024 blocks made 10^6; 10,5 no faster
// than 256 with 8 threads (24.09 s against 24.26 s, one run each, load 8 to
// 10); other counts of 2048-draw blocks were not measured.
constexpr int32_t kAheadBlockDraws = 2048;
constexpr uint64_t kAheadBlocks = 256;

// Attempts in one chunk of a team search over draws made ahead: at the end of
// a search the caller waits for the workers to finish the chunks in hand
// (with chunks of 256 attempts that wait was 24% of the calling thread's
// samples at 3 x 10^5; 10,5 with 8 threads). Four alternating runs each of
// that shape, 8 threads, load 10 to 18: 64 attempts 4.60, 4.58, 5.12, 4.54 s;
// 256 attempts 4.45, 5.04, 4.90, 5.25 s; 32 attempts 7.09, 6.23, 4.95, 4.74 s.
constexpr int32_t kMadeSearchChunkAttempts = 64;

// Pauses a worker waits for an earlier chunk's contribution before it makes it
// itself. No measurement was recorded.
constexpr int kSearchPatience = 64;

// The most threads a call uses when it names no count (the default also
// stays within the threads of one last-level cache and the process's
// affinity mask). On the 15-thread development machine, shared with other
// work, 15 threads were slower than 8 whenever the machine was busy: 3 x 10^5;
// 10,5 took 10.8, 11.4 and 10.8 s with 15 threads against 9.4, 7.6 and 9.0 s
// with 8 (alternating runs of the tool, load 11 to 52), and 10^6; 10,5 183.9 s
// against 62.7 s (bench/run_thread_benchmarks.sh, load 59 to 101). In a
// quieter run (load 11 to 15) 8 threads were the fastest at 3 x 10^5; 10,5
// (6.06 s against 6.29 s with 15) and within 2% of 15 at 10^6; 10,5 (35.26 s
// against 34.53 s); the first design's table on an idle machine gave 10^6;
// 10,5 40.4 s with 8 against 50.8 s with 15. With the draws made ahead,
// alternating runs of rux_thread_benchmark --time (eight rounds, load 1 to
// 24) put 12 threads at a median 0.915 of 8 threads' time at 3 x 10^5; 10,5
// and 15 threads at 0.935 (single pairs 0.69 to 1.38), while at 10^6; 10,5
// (load 19 to 27) 12 threads were slower than 8 in 2 of 3 rounds (20.72,
// 30.14, 34.15 s against 25.18, 22.58, 29.40 s). The machine's processors
// pass a line in 280 to 430 ns for most pairs (--line-latency): they share no
// cache in fact.
constexpr int kMostDefaultThreads = 8;

// How long an idle worker spins before it sleeps: a sleeping thread takes tens
// of microseconds to wake, against searches a few microseconds apart. No
// measurement of other values was recorded.
constexpr std::chrono::microseconds kSpinBeforeSleep{2000};

}  // namespace rux
