// The team search against the plain sequential walk of the stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "threads/team_search.h"
#include "draws/random_stream.h"
#include "threads/default_threads.h"
#include "threads/thread_count.h"
#include "threads/worker_team.h"
#include <rux/rux.h>

namespace {

using rux::StreamState;

StreamState BeforeAttempt(StreamState start, uint64_t attempt) {
  for (uint64_t i = 0; i < 2 * attempt; ++i) rux::DrawUniform(start);
  return start;
}

// Candidates are the attempts whose two Seeds are one of a few pairs taken
// from the stream; a wrong Seed anywhere makes no attempt qualify.
struct MarkedAttempts {
  std::vector<std::pair<uint32_t, uint32_t>> marks;
  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
      for (const auto& [x1, x2] : marks)
        if (seeds[2 * i] == x1 && seeds[2 * i + 1] == x2) return i;
    return count;
  }
};

MarkedAttempts MarkAt(StreamState start, std::vector<uint64_t> attempts) {
  MarkedAttempts marks;
  for (uint64_t a : attempts) {
    StreamState s = BeforeAttempt(start, a);
    rux::DrawUniform(s);
    const uint32_t x1 = s.Seed;
    rux::DrawUniform(s);
    marks.marks.push_back({x1, s.Seed});
  }
  return marks;
}

TEST(TeamSearch, StepBackUndoesTheStep) {
  for (StreamState s : {rux::LoadStreamState, StreamState{0u, 0u}, StreamState{2147483646u, 0xFFFFFFFFu}}) {
    for (int i = 0; i < 1000; ++i) {
      StreamState next = s;
      rux::DrawUniform(next);
      ASSERT_EQ(rux::StepBack(next), s);
      s = next;
    }
  }
}

TEST(TeamSearch, ChunkSeedsAreTheStream) {
  const StreamState start{123456789u, 987654321u};
  rux::ChunkLanes lanes;
  rux::PrepareChunk(start.RandState, lanes);
  std::vector<uint32_t> seeds(rux::kSearchChunkDraws);
  rux::GenerateChunkSeeds(lanes, start.Seed, seeds.data());
  StreamState s = start;
  for (int32_t i = 0; i < rux::kSearchChunkDraws; ++i) {
    rux::DrawUniform(s);
    ASSERT_EQ(seeds[i], s.Seed) << i;
  }
  // The chunk's contribution carries the Seed over the whole chunk.
  EXPECT_EQ(rux::FoldMersenne(uint64_t{rux::SeedFactor(rux::kSearchChunkDraws)} * start.Seed +
                              lanes.ChunkContribution),
            s.Seed);
}

// First candidates at the start, at and around chunk and round boundaries and
// far out, for teams of one, two, an odd count and more than the cores.
TEST(TeamSearch, FindsTheFirstCandidateForEveryTeamSize) {
  const uint64_t L = rux::kSearchChunkAttempts;
  for (int threads : {1, 2, 3, 5, 32}) {
    rux::TeamSearch search(threads);
    const uint64_t T = static_cast<uint64_t>(search.Workers.Size());
    const std::vector<uint64_t> firsts = {0, 1, 2, L - 1, L, L + 1, 2 * L, T * L - 1, T * L, T * L + 1,
                                          3 * T * L + 7, 100003};
    StreamState start{10000000u, 1u};
    for (uint64_t first : firsts) {
      // Later candidates too, some in the same chunk, to be ignored.
      const MarkedAttempts marks = MarkAt(start, {first + 5 * L, first, first + 1, first + 3});
      uint64_t polls = 0;
      const rux::SearchOutcome got =
          rux::FindFirstCandidate(search, start, marks, [&](uint32_t attempts) { polls += attempts; });
      ASSERT_EQ(got.Candidate, first) << threads << " threads";
      const uint64_t skipped = first == 0 ? 0 : first - 1;
      EXPECT_EQ(got.Replay, BeforeAttempt(start, skipped)) << threads << " threads, first " << first;
      start = BeforeAttempt(start, first + 1);  // the next search starts where this one ended
    }
  }
}

TEST(TeamSearch, CallerStopEndsTheWholeTeamAndTheTeamStaysUsable) {
  rux::TeamSearch search(4);
  const StreamState start{42u, 4242u};
  const MarkedAttempts never{{{2.0, 2.0}}};
  int polls = 0;
  EXPECT_THROW(rux::FindFirstCandidate(search, start, never,
                                       [&](uint32_t) {
                                         if (++polls == 50) throw rux::Interrupted();
                                       }),
               rux::Interrupted);
  const MarkedAttempts marks = MarkAt(start, {777});
  EXPECT_EQ(rux::FindFirstCandidate(search, start, marks, [](uint32_t) {}).Candidate, 777u);
}

// A worker's failure reaches the caller as the same exception, whichever
// worker it struck.
TEST(TeamSearch, WorkerFailureReachesTheCaller) {
  rux::TeamSearch search(3);
  const StreamState start{7u, 7u};
  const uint64_t L = rux::kSearchChunkAttempts;
  const MarkedAttempts trap = MarkAt(start, {2 * L + 9});  // in worker 2's first chunk
  struct Failing {
    const MarkedAttempts& trap;
    int32_t operator()(const uint32_t* seeds, int32_t count) const {
      if (trap(seeds, count) < count) throw std::bad_alloc();
      return count;
    }
  } failing{trap};
  EXPECT_THROW(rux::FindFirstCandidate(search, start, failing, [](uint32_t) {}), std::bad_alloc);
  const MarkedAttempts marks = MarkAt(start, {2 * L + 9});
  EXPECT_EQ(rux::FindFirstCandidate(search, start, marks, [](uint32_t) {}).Candidate, 2 * L + 9);
}

// The source's distance between two states, for steps near the powers of
// two and far out (the answer is modulo the source's period, 2^32).
TEST(TeamSearch, RandDistanceCountsTheSteps) {
  for (uint32_t from : {0u, 1u, 987654321u, 0xFFFFFFFFu})
    for (uint64_t steps : {0ull, 1ull, 2ull, 3ull, 511ull, 512ull, 65535ull, 65536ull, 123456789ull, 0xFFFFFFFFull,
                           0x100000000ull, 0x100000005ull})
      EXPECT_EQ(rux::RandDistance(from, rux::RandJumpFor(steps).Apply(from)), static_cast<uint32_t>(steps))
          << from << " + " << steps;
}

// Waits until the team's workers made every block from start on. Workers
// that slept for want of work wake for a job: an empty one is run now and
// then.
void AwaitMadeFrom(rux::TeamSearch& team, StreamState start) {
  const uint64_t started = rux::SeedsAhead::kAsked | rux::SeedsAhead::Pack(start);
  while (team.Ahead.Started.load() != started || team.Ahead.Contiguous.load() < rux::SeedsAhead::kBlocks) {
    team.Workers.Run([](void*, int) {}, nullptr);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

// The idle workers' Seeds are the stream's, new start after new start; a
// state is found among them only where both its parts match, so a Seed that
// differs (or a source state past the made draws) is not taken for one.
TEST(TeamSearch, WorkersMakeTheStreamAheadAndFindOnlyItsStates) {
  const uint64_t made = rux::SeedsAhead::kBlocks * rux::SeedsAhead::kBlockDraws;
  for (int threads : {2, 3, 32}) {
    rux::TeamSearch team(threads);
    if (team.Workers.Size() == 1) GTEST_SKIP() << "no threads";
    for (StreamState start : {StreamState{5u, 6u}, rux::LoadStreamState, StreamState{2147483646u, 0xFFFFFFFFu}}) {
      team.Ahead.Resume(start);
      AwaitMadeFrom(team, start);
      ASSERT_TRUE(team.Ahead.Hold());
      StreamState s = start;
      for (uint64_t i = 0; i < made; ++i) {
        rux::DrawUniform(s);
        ASSERT_EQ(team.Ahead.SeedsFrom(0)[i], s.Seed) << threads << " threads, draw " << i;
      }
      StreamState at = start;
      for (uint64_t position : std::vector<uint64_t>{0, 1, 2, 2047, 2048, 100001, made - 1, made}) {
        StreamState probe = start;
        for (uint64_t i = 0; i < position; ++i) rux::DrawUniform(probe);
        EXPECT_EQ(team.Ahead.PositionOf(probe), static_cast<int64_t>(position));
        EXPECT_EQ(team.Ahead.StreamAt(position), probe);
        EXPECT_EQ(team.Ahead.PositionOf({probe.Seed ^ 1u, probe.RandState}), -1) << position;
        at = probe;
      }
      rux::DrawUniform(at);
      EXPECT_EQ(team.Ahead.PositionOf(at), -1) << "a state past the made draws";
      team.Ahead.Release();
    }
  }
}

// A search over made Seeds finds the first candidate, at the start, at chunk
// edges and at the last attempt, or none, for teams of two, an odd count and
// more than the cores.
TEST(TeamSearch, SearchOnDrawsMadeAheadFindsTheFirstCandidate) {
  const uint64_t L = rux::kMadeChunkAttempts, chunks = 40;
  const StreamState start{10000000u, 1u};
  for (int threads : {2, 3, 32}) {
    rux::TeamSearch team(threads);
    team.Ahead.Resume(start);
    AwaitMadeFrom(team, start);
    ASSERT_TRUE(team.Ahead.Hold());
    const uint32_t* seeds = team.Ahead.SeedsFrom(1);  // attempts from the second draw on
    for (uint64_t first : std::vector<uint64_t>{0, 1, L - 1, L, 7 * L + 3, chunks * L - 1}) {
      const MarkedAttempts marks = MarkAt(team.Ahead.StreamAt(1), {first + 3 * L, first, first + 1});
      EXPECT_EQ(rux::FindFirstCandidateIn(team, seeds, chunks, marks, [](uint32_t) {}), first) << threads;
    }
    const MarkedAttempts past = MarkAt(team.Ahead.StreamAt(1), {chunks * L});
    EXPECT_EQ(rux::FindFirstCandidateIn(team, seeds, chunks, past, [](uint32_t) {}), UINT64_MAX);
    team.Ahead.Release();
  }
}

#if RUX_HAS_THREADS
// Threads that the system refuses leave a smaller team, down to the caller
// alone, whose workers still have distinct numbers below its size and run
// the jobs.
TEST(WorkerTeam, RefusedThreadsLeaveASmallerTeam) {
  static int allowed = 0;
  const auto startSome = [](rux::WorkerTeam& team, int worker) {
    return worker <= allowed && rux::WorkerTeam::StartThread(team, worker);
  };
  for (const int workers : {0, 1, 3}) {
    allowed = workers;
    rux::WorkerTeam team(8, startSome);
    ASSERT_EQ(team.Size(), workers + 1);
    struct Seen {
      std::atomic<int> Counts[8] = {};
      std::atomic<int> Outside{0};
    } seen;
    for (int round = 0; round < 200; ++round) {
      team.Run(
          [](void* context, int worker) {
            auto& s = *static_cast<Seen*>(context);
            if (worker < 0 || worker >= 8) {
              s.Outside.fetch_add(1);
              return;
            }
            s.Counts[worker].fetch_add(1);
          },
          &seen);
    }
    EXPECT_EQ(seen.Outside.load(), 0);
    EXPECT_EQ(seen.Counts[0].load(), 200) << "the caller runs every job";
    for (int worker = 1; worker < 8; ++worker) {
      if (worker >= team.Size()) {
        EXPECT_EQ(seen.Counts[worker].load(), 0) << "worker " << worker << " of a team of " << team.Size();
      } else {
        EXPECT_LE(seen.Counts[worker].load(), 200) << "worker " << worker << " ran a job twice";
      }
    }
  }
}
#endif

// One rule for every front end: decimal digits only, 0 .. 256, nothing
// around them; every refusal is the same message naming the source.
TEST(ThreadCount, ParsesAndResolves) {
  struct Case {
    const char* text;
    bool ok;
    int count;
  };
  const Case cases[] = {{"4", true, 4},      {"0", true, 0},      {"256", true, 256},  {"007", true, 7},
                        {" 12 ", false, 0},  {" 5", false, 0},    {"5 ", false, 0},    {"\t5", false, 0},
                        {"5\n", false, 0},   {"257", false, 0},   {"-1", false, 0},    {"-0", false, 0},
                        {"", false, 0},      {"four", false, 0},  {"4x", false, 0},    {"+4", false, 0},
                        {"1e3", false, 0},   {"0x10", false, 0},  {"99999999999999999999", false, 0}};
  const std::string message = "RUX_THREADS must be a whole number from 0 (the default count) to 256, not '";
  for (const Case& c : cases) {
    int count = -7;
    const std::string problem = rux::ParseThreadCount("RUX_THREADS", c.text, count);
    EXPECT_EQ(problem.empty(), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(count, c.count) << c.text;
    } else {
      EXPECT_EQ(problem, message + c.text + "'");
      EXPECT_EQ(count, -7) << c.text;
    }
  }
  EXPECT_EQ(rux::CheckThreadCount("threads", 256), "");
  EXPECT_EQ(rux::CheckThreadCount("threads", 257),
            "threads must be a whole number from 0 (the default count) to 256, not '257'");
  EXPECT_NE(rux::CheckThreadCount("threads", -1), "");
  EXPECT_NE(rux::CheckThreadCount("threads", int64_t{1} << 31), "");

  EXPECT_GE(rux::AvailableHardwareThreads(), 1);
  EXPECT_EQ(rux::ResolveThreadCount(3), 3);
  EXPECT_EQ(rux::ResolveThreadCount(256), 256);
  for (const int bad : {-1, 257, 100000}) {
    try {
      rux::ResolveThreadCount(bad);
      ADD_FAILURE() << "Threads " << bad << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), rux::CheckThreadCount("Threads", bad));
    }
  }
  setenv("RUX_THREADS", "5", 1);
  EXPECT_EQ(rux::ResolveThreadCount(0), 5);
  EXPECT_EQ(rux::ResolveThreadCount(2), 2);  // the caller's number comes first
  setenv("RUX_THREADS", "0", 1);
  EXPECT_EQ(rux::ResolveThreadCount(0), rux::DefaultThreadCount());
  for (const char* bad : {"lots", " 5", "5 "}) {
    setenv("RUX_THREADS", bad, 1);
    try {
      rux::ResolveThreadCount(0);
      ADD_FAILURE() << "RUX_THREADS='" << bad << "' was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), message + bad + "'");
    }
  }
  unsetenv("RUX_THREADS");
  EXPECT_EQ(rux::ResolveThreadCount(0), rux::DefaultThreadCount());
}

// The default follows the processors the process may use and the cache they
// share: never more than either, never more than the cap, at least one.
TEST(ThreadCount, DefaultFollowsAffinityAndSharedCache) {
  const int available = rux::AvailableHardwareThreads();
  const int fallback = rux::DefaultThreadCount();
  EXPECT_GE(fallback, 1);
  EXPECT_LE(fallback, std::min(available, rux::kMostDefaultThreads));
#if defined(__linux__)
  const int sharing = rux::ThreadsSharingLastCache(sched_getcpu());
  EXPECT_LE(sharing, available);
  if (sharing > 0) {
    EXPECT_LE(fallback, sharing);
  }
  // On one processor only, the default is one thread.
  cpu_set_t all, one;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int cpu = sched_getcpu();
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int pinned = rux::DefaultThreadCount();
  const int pinnedSharing = rux::ThreadsSharingLastCache(cpu);
  sched_setaffinity(0, sizeof all, &all);
  EXPECT_EQ(pinned, 1);
  EXPECT_LE(pinnedSharing, 1);
  EXPECT_EQ(rux::ThreadsSharingLastCache(-1), 0);
#endif
}

}  // namespace
