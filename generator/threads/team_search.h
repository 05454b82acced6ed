// The first attempt of a long run that may succeed, found by a whole team.
//
// In the runs of attempts that the model repeats until one succeeds, an
// attempt that fails changes nothing, so until the first success the run is
// a pure function of the stream. The stream is cut into chunks of
// kSearchChunkAttempts attempts (two draws each), which the workers of the
// team claim in order. A worker generates its chunk's draws itself, in two
// passes: the first, made as soon as it claims the chunk, gives the chunk's
// contribution y (the Seed recurrence started from 0 on the chunk's source
// values, which jump ahead in O(log k)) and publishes it; the second, made
// after the first pass of its next chunk, once every earlier chunk's y is
// out, makes the Seeds from Seed(start) = 48271^D Seed(previous) + y and tests
// the attempts. The first candidate in stream order is tracked with an atomic
// minimum; workers stop at the first chunk past it. The answer is the one the
// sequential walk gives, for any team size and any number of workers that
// take part.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "draws/random_stream.h"
#include "threads/seeds_ahead.h"
#include "threads/worker_team.h"
#include "tuning.h"

namespace rux {

constexpr int32_t kSearchChunkDraws = 2 * kSearchChunkAttempts;
// The chunks of a search over draws made ahead, shorter: the caller waits at
// the end of a search for the workers to finish the chunks in hand.
constexpr int32_t kMadeChunkAttempts = kMadeSearchChunkAttempts;
constexpr int32_t kMadeChunkDraws = 2 * kMadeChunkAttempts;
static_assert(kMadeChunkAttempts <= kSearchChunkAttempts, "the check takes at most a chunk at a time");

// The attempts of Seed 0 that follow the attempts a check is given, so that a
// check that works in groups of attempts may run past the end: an attempt of
// Seed 0 is no draw a screen can rule out.
constexpr int32_t kCheckPadAttempts = 8;
static_assert(2 * kCheckPadAttempts <= SeedsAhead::kReadPast, "a chunk of the Seeds made ahead is read with its padding");

// The stream one draw back: the step is a bijection for every source value.
StreamState StepBack(StreamState stream);

// A chunk's source state at its start and its Seed contribution.
struct ChunkLanes {
  uint32_t Rand;
  uint32_t ChunkContribution;
};

// Pass one over the chunk whose source state at its start is rand.
void PrepareChunk(uint32_t rand, ChunkLanes& lanes);
// Pass two: the Seeds of the chunk's draws in stream order (draw =
// DrawFromSeed(Seed)), from the Seed at its start. Both passes make the
// Seeds in the SIMD lanes of draws/seed_lanes.h.
void GenerateChunkSeeds(const ChunkLanes& lanes, uint32_t seed, uint32_t* seeds);

// A chunk's y beside the chunk's tag, in one word: tag * 2^31 + y, 0 while
// empty. Tags stay below 2^33.
struct ChunkSlot {
  std::atomic<uint64_t> Entry{0};
};

// Stores y for the chunk tagged tag unless the slot holds a later chunk.
inline void PublishContribution(ChunkSlot& slot, uint64_t tag, uint32_t y) {
  const uint64_t entry = tag << 31 | y;
  uint64_t held = slot.Entry.load(std::memory_order_relaxed);
  while (held < entry && !slot.Entry.compare_exchange_weak(held, entry, std::memory_order_relaxed)) {
  }
}

struct alignas(64) WorkerRecord {
  uint64_t Candidate;  // first candidate this worker found, or none
  StreamState Replay;  // the stream where the caller resumes for it
};

// The team of a call and the bookkeeping its searches share; made at the
// first search that is long enough, kept until the call ends.
struct TeamSearch {
  explicit TeamSearch(int threads);

  SeedsAhead Ahead;  // made by the workers between searches
  WorkerTeam Workers;
  // Contributions by chunk tag, room enough for a worker that joins late to
  // find those of a long search's first chunks.
  std::unique_ptr<ChunkSlot[]> Ring;
  uint64_t RingSize;
  uint64_t TagBase = 1;  // tag of the first chunk of the next search
  std::vector<WorkerRecord> Records;
  alignas(64) std::atomic<uint64_t> NextChunk{0};  // chunks are claimed in order
  alignas(64) std::atomic<uint64_t> Best{0};
  uint32_t ChunkFactor;  // 48271^kSearchChunkDraws
};

// Where a parallel search ends: the candidate's index from the start, and the
// stream before the attempt just ahead of it (before the candidate itself when
// it is the first attempt). The caller resumes there, so that the last miss
// sets whatever the misses leave behind, exactly as in the sequential walk.
struct SearchOutcome {
  uint64_t Candidate;
  StreamState Replay;
};

namespace detail {

template <typename Test, typename Poll>
struct SearchJob {
  TeamSearch* Search;
  StreamState Start;
  const Test* Check;
  Poll* PollCaller;
};

inline void LowerBest(std::atomic<uint64_t>& best, uint64_t value) {
  uint64_t seen = best.load();
  while (value < seen && !best.compare_exchange_weak(seen, value)) {
  }
}

// The stream before attempt `attempt` of the chunk that starts at chunkStart
// and whose draws have the Seeds `seeds`.
StreamState StreamBeforeAttempt(StreamState chunkStart, const uint32_t* seeds, uint64_t chunk, int32_t attempt,
                                StreamState start);

template <typename Test, typename Poll>
void SearchWorker(void* context, int worker) {
  auto& job = *static_cast<SearchJob<Test, Poll>*>(context);
  TeamSearch& P = *job.Search;
  WorkerRecord& record = P.Records[static_cast<size_t>(worker)];
  alignas(64) uint32_t seeds[kSearchChunkDraws + 2 * kCheckPadAttempts] = {};

  auto needed = [&](uint64_t chunk) {
    return !P.Workers.Cancelled() && P.Best.load(std::memory_order_relaxed) >= chunk * kSearchChunkAttempts;
  };
  auto randAt = [&](uint64_t chunk) {
    return RandJumpFor(chunk * kSearchChunkDraws).Apply(job.Start.RandState);
  };
  // The contribution y of `chunk`, published by the worker that claimed it
  // as soon as it claimed it. A worker that lags (the system took its
  // processor away) would hold up the rest, so after a short wait y is made
  // here instead (and published: both copies are equal). False when the
  // search no longer needs chunk `needing`.
  auto awaitContribution = [&](uint64_t chunk, uint64_t needing, uint32_t& y) {
    const uint64_t tag = P.TagBase + chunk;
    ChunkSlot& slot = P.Ring[tag % P.RingSize];
    for (int spins = 0;; ++spins) {
      const uint64_t held = slot.Entry.load(std::memory_order_relaxed);
      if (held >> 31 == tag) {
        y = static_cast<uint32_t>(held & kStreamModulus);
        return true;
      }
      if (held >> 31 > tag) break;  // this worker lags: the slot moved on
      if (!needed(needing)) return false;
      if (spins == kSearchPatience) break;
      SpinPause();
    }
    ChunkLanes lanes;
    PrepareChunk(randAt(chunk), lanes);
    y = lanes.ChunkContribution;
    PublishContribution(slot, tag, y);
    return true;
  };
  // Claims the next chunk and makes its first pass at once, so that its y is
  // out by the time the workers of the chunks after it need it.
  auto claim = [&](uint64_t& chunk, ChunkLanes& lanes) {
    chunk = P.NextChunk.fetch_add(1, std::memory_order_relaxed);
    if (!needed(chunk)) return false;
    PrepareChunk(randAt(chunk), lanes);
    PublishContribution(P.Ring[(P.TagBase + chunk) % P.RingSize], P.TagBase + chunk, lanes.ChunkContribution);
    return true;
  };

  ChunkLanes now, next;
  uint64_t chunk = 0, nextChunk = 0;
  if (!claim(chunk, now)) return;
  uint64_t known = 0;  // the Seed at the start of chunk `known` is knownSeed
  uint32_t knownSeed = job.Start.Seed;
  for (;;) {
    // Claimed a chunk ahead: the second pass of this one follows the first
    // pass of the next, the workers' chunks interleave.
    const bool more = claim(nextChunk, next);
    for (; known < chunk; ++known) {
      uint32_t y = 0;
      if (!awaitContribution(known, chunk, y)) return;
      knownSeed = FoldMersenne(static_cast<uint64_t>(P.ChunkFactor) * knownSeed + y);
    }
    // A candidate found meanwhile before this chunk ends this worker's part
    // before the chunk's draws are made.
    if (!needed(chunk)) return;
    GenerateChunkSeeds(now, knownSeed, seeds);
    const int32_t hit = (*job.Check)(static_cast<const uint32_t*>(seeds), kSearchChunkAttempts);
    if (hit < kSearchChunkAttempts) {
      const uint64_t candidate = chunk * kSearchChunkAttempts + static_cast<uint64_t>(hit);
      if (candidate < record.Candidate) {
        record.Candidate = candidate;
        record.Replay = StreamBeforeAttempt({knownSeed, now.Rand}, seeds, chunk, hit, job.Start);
      }
      LowerBest(P.Best, candidate);
      return;
    }
    if (worker == 0) (*job.PollCaller)(static_cast<uint32_t>(kSearchChunkAttempts));
    if (!more) return;
    chunk = nextChunk;
    now = next;
  }
}

// The search over Seeds made ahead: chunks claimed in order, each tested
// where its Seeds lie, the first candidate kept in P.Best.
template <typename Test, typename Poll>
struct MadeSearchJob {
  TeamSearch* Search;
  const uint32_t* Seeds;
  uint64_t Chunks;
  const Test* Check;
  Poll* PollCaller;
};

template <typename Test, typename Poll>
void MadeSearchWorker(void* context, int worker) {
  auto& job = *static_cast<MadeSearchJob<Test, Poll>*>(context);
  TeamSearch& P = *job.Search;
  for (;;) {
    const uint64_t chunk = P.NextChunk.fetch_add(1, std::memory_order_relaxed);
    if (chunk >= job.Chunks || P.Workers.Cancelled() ||
        P.Best.load(std::memory_order_relaxed) < chunk * kMadeChunkAttempts)
      return;
    const int32_t hit = (*job.Check)(job.Seeds + chunk * kMadeChunkDraws, kMadeChunkAttempts);
    if (hit < kMadeChunkAttempts) {
      LowerBest(P.Best, chunk * kMadeChunkAttempts + static_cast<uint64_t>(hit));
      return;
    }
    if (worker == 0) (*job.PollCaller)(static_cast<uint32_t>(kMadeChunkAttempts));
  }
}

}  // namespace detail

// The first candidate among chunks * kMadeChunkAttempts attempts whose
// Seeds are made (seeds[2i], seeds[2i + 1] those of attempt i, and
// SeedsAhead::kReadPast more Seeds after the last), by the whole team, or
// UINT64_MAX when none of them is one. check and poll as for
// FindFirstCandidate.
template <typename Test, typename Poll>
uint64_t FindFirstCandidateIn(TeamSearch& P, const uint32_t* seeds, uint64_t chunks, const Test& check, Poll poll) {
  P.Best.store(UINT64_MAX);
  P.NextChunk.store(0);
  detail::MadeSearchJob<Test, Poll> job{&P, seeds, chunks, &check, &poll};
  P.Workers.Run(&detail::MadeSearchWorker<Test, Poll>, &job);
  return P.Best.load();
}

// The first attempt from start on for which check says it may succeed.
// check(seeds, count) looks at count attempts, seeds[2i] and seeds[2i + 1]
// being the Seeds of attempt i's two draws (followed by kCheckPadAttempts
// attempts of Seed 0), and returns the first one that may succeed, or count;
// it runs on every worker at once and must only read shared data.
// poll(attempts) runs on the calling thread after each of its chunks and may
// throw to stop the search (the team then stops too). There must be a
// candidate somewhere ahead: the search runs until it finds one.
template <typename Test, typename Poll>
SearchOutcome FindFirstCandidate(TeamSearch& P, StreamState start, const Test& check, Poll poll) {
  for (WorkerRecord& record : P.Records) record = {UINT64_MAX, start};
  P.Best.store(UINT64_MAX);
  P.NextChunk.store(0);
  detail::SearchJob<Test, Poll> job{&P, start, &check, &poll};
  struct AdvanceTags {  // also after an exception: the ring's tags stay unique
    TeamSearch& P;
    ~AdvanceTags() { P.TagBase += P.NextChunk.load() + 1; }
  } advance{P};
  if (P.TagBase > (uint64_t{1} << 32)) {  // start the tags afresh, long before 2^33
    for (uint64_t i = 0; i < P.RingSize; ++i) P.Ring[i].Entry.store(0, std::memory_order_relaxed);
    P.TagBase = 1;
  }
  P.Workers.Run(&detail::SearchWorker<Test, Poll>, &job);
  const WorkerRecord* first = &P.Records[0];
  for (const WorkerRecord& record : P.Records)
    if (record.Candidate < first->Candidate) first = &record;
  return {first->Candidate, first->Replay};
}

}  // namespace rux
