// The generator on every thread count against the bare sequential stream.
//
// For each shape the call is made with 1, 2, 4, 8, the default and all threads from the
// same start state; each must end in the same state with the same links. The
// yardstick is the bare random stream as the random source rules write it
// (Schrage's step and a division per draw) on one core, walked for exactly
// the draws the call made: the table gives each time as a multiple of it.
//   thread_benchmark [NetSize,NLWs,NpLW ...]     (default 300000,10,5 1000000,10,5)
//   thread_benchmark --break-even [NetSize,NLWs,NpLW ...]   thresholds of the team search
//   thread_benchmark --search-cost [GAP_US]   microseconds of one team search against the sequential walk
//   thread_benchmark --time THREADS NetSize,NLWs,NpLW [MinMembers,Prelude]   one call: seconds, team
//                                                         searches, the end's hash
//   thread_benchmark --ahead-rate   how fast the idle workers make the draws ahead
//   thread_benchmark --line-latency   nanoseconds for a cache line to go from one processor to
//                                     another and back, halved, for every pair (Linux)
//   thread_benchmark --made-search-cost [GAP_US [TABLE_BITS]]   microseconds of one team search
//                          on draws made ahead, against the same check on one thread; the check
//                          reads a table of 2^TABLE_BITS words (21: 8 MB) per attempt
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draws/random_stream.h"
#include "model/build_network.h"
#include "threads/team_search.h"
#include "threads/default_threads.h"
#include "threads/thread_count.h"
#include <rux/rux.h>

#include "bare_stream.h"

#if defined(__linux__) && RUX_HAS_THREADS
#include <pthread.h>
#include <sched.h>
#include <atomic>
#include <thread>
#define RUX_BENCH_PIN 1
#endif

namespace {

struct Run {
  double seconds;
  rux::StreamState end;
  uint64_t linkHash;
  uint64_t teamSearches;
  uint64_t onMadeDraws;  // team searches that began on draws made ahead
};

Run Generate(int32_t n, int32_t NLWs, int32_t NpLW, int threads, const rux::SearchTuning* tuning = nullptr) {
  rux::GenerateOptions options;
  options.Threads = threads;
  const double begin = rux_bench::Now();
  const rux::NetworkState S = rux::BuildNetwork(n, NLWs, NpLW, rux::LoadStreamState, options, tuning);
  Run run{rux_bench::Now() - begin, S.Stream, 1469598103934665603ull, S.TeamSearches, S.TeamSearchesAhead};
  for (int32_t i = 0; i < S.NetSize; ++i)
    for (int32_t j : rux::LinksOf(S, i)) run.linkHash = (run.linkHash ^ (uint64_t(i) << 32 | uint32_t(j))) * 1099511628211ull;
  return run;
}

int Table(const std::vector<std::string>& shapes) {
  const int all = rux::AvailableHardwareThreads();
  std::printf("%d hardware threads available\n\n", all);
  std::printf("| NetSize; NLWs, NpLW | draws | bare stream | threads | rux | multiple of bare | team searches (on draws made ahead) |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  bool same = true;
  for (const std::string& shape : shapes) {
    int n = 0, NLWs = 0, NpLW = 0;
    if (std::sscanf(shape.c_str(), "%d,%d,%d", &n, &NLWs, &NpLW) != 3) {
      std::fprintf(stderr, "bad shape '%s' (want NetSize,NLWs,NpLW)\n", shape.c_str());
      return 2;
    }
    std::vector<int> counts = {1, 2, 4, 8};
    const int fallback = rux::DefaultThreadCount();
    if (std::find(counts.begin(), counts.end(), fallback) == counts.end()) counts.push_back(fallback);
    if (all > 8) counts.push_back(all);
    std::vector<Run> runs;
    for (int threads : counts) runs.push_back(Generate(n, NLWs, NpLW, threads));
    double bare = 0;
    const long long draws = rux_bench::WalkBareStream(rux::LoadStreamState, runs[0].end, bare);
    for (size_t k = 0; k < counts.size(); ++k) {
      const bool match = runs[k].end == runs[0].end && runs[k].linkHash == runs[0].linkHash;
      same = same && match;
      std::printf("| %d; %d, %d | %.2e | %.2f s | %d%s | %.2f s | %.3fx | %llu (%llu)%s |\n", n, NLWs, NpLW,
                  static_cast<double>(draws), bare, counts[k], counts[k] == fallback ? " (default)" : "", runs[k].seconds, runs[k].seconds / bare,
                  static_cast<unsigned long long>(runs[k].teamSearches),
                  static_cast<unsigned long long>(runs[k].onMadeDraws), match ? "" : " OTHER NETWORK");
      std::fflush(stdout);
    }
  }
  return same ? 0 : 1;
}

// The thresholds of the team search: worlds from how many members, and after
// how many sequential attempts; each time against one thread's (the mean of a
// run before and a run after the shape's settings), with the default thread
// count.
int BreakEven(const std::vector<std::string>& given) {
  const int all = rux::DefaultThreadCount();
  struct Shape {
    int32_t n, NLWs, NpLW;
  };
  std::vector<Shape> shapes = {{30000, 1, 5}, {100000, 10, 5}, {300000, 10, 5}};
  if (!given.empty()) shapes.clear();
  for (const std::string& text : given) {
    Shape s{};
    if (std::sscanf(text.c_str(), "%d,%d,%d", &s.n, &s.NLWs, &s.NpLW) != 3) return 2;
    shapes.push_back(s);
  }
  std::printf("| NetSize; NLWs, NpLW | min members | prelude | threads | seconds | vs 1 thread | team searches |\n"
              "|---|---|---|---|---|---|---|\n");
  bool same = true;
  for (const Shape& s : shapes) {
    const Run one = Generate(s.n, s.NLWs, s.NpLW, 1);
    std::vector<Run> runs;
    std::vector<rux::SearchTuning> settings;
    for (int32_t members : {2048, 4096, 16384})
      for (int32_t prelude : {8, 32, 128}) {
        settings.push_back({members, prelude});
        runs.push_back(Generate(s.n, s.NLWs, s.NpLW, all, &settings.back()));
      }
    const Run again = Generate(s.n, s.NLWs, s.NpLW, 1);
    const double oneSeconds = (one.seconds + again.seconds) / 2;
    std::printf("| %d; %d, %d | - | - | 1 | %.2f, %.2f | 1.00 | 0 |\n", s.n, s.NLWs, s.NpLW, one.seconds, again.seconds);
    for (size_t k = 0; k < runs.size(); ++k) {
      const bool match = runs[k].end == one.end && runs[k].linkHash == one.linkHash;
      same = same && match;
      std::printf("| %d; %d, %d | %d | %d | %d | %.2f | %.2f%s | %llu |\n", s.n, s.NLWs, s.NpLW,
                  settings[k].TeamMinMembers, settings[k].TeamPrelude, all, runs[k].seconds,
                  runs[k].seconds / oneSeconds, match ? "" : " OTHER NETWORK",
                  static_cast<unsigned long long>(runs[k].teamSearches));
    }
    std::fflush(stdout);
  }
  return same ? 0 : 1;
}

// Searches whose candidate is the attempt `attempts` from their start: the
// check only compares each attempt's first Seed with the candidate's, so the
// figures are the cost of making the draws and of handing the search to the
// team and back. Between searches the caller works alone for gapMicroseconds,
// as it does between the removal events of a call.
struct AtSeed {
  uint32_t target;
  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    for (int32_t i = 0; i < count; ++i)
      if (seeds[2 * i] == target) return i;
    return count;
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void CallerWork(double microseconds) {
  const double until = rux_bench::Now() + microseconds * 1e-6;
  while (rux_bench::Now() < until) {
  }
}

int SearchCost(double gapMicroseconds) {
  constexpr int kSearches = 2001;
  std::printf("caller's work between searches: %.0f us; medians of %d searches\n\n", gapMicroseconds, kSearches);
  std::printf("| attempts | sequential us | threads | team us | team / sequential |\n|---|---|---|---|---|\n");
  const std::vector<int> counts = {2, 4, 8, rux::AvailableHardwareThreads()};
  std::vector<std::unique_ptr<rux::TeamSearch>> teams;
  for (int threads : counts) teams.push_back(std::make_unique<rux::TeamSearch>(threads));
  for (uint64_t attempts : {500, 1000, 2500, 5000, 20000}) {
    rux::StreamState start = rux::LoadStreamState;
    std::vector<uint32_t> seeds(2 * attempts + 4);
    std::vector<double> sequential;
    std::vector<std::vector<double>> byTeam(counts.size());
    for (int search = 0; search < kSearches; ++search) {
      // Each search starts where the last one's candidate was.
      rux::StreamState probe = start;
      rux::FillSeeds(probe, seeds.data(), static_cast<int>(2 * attempts + 4));
      const AtSeed check{seeds[2 * attempts]};
      bool unique = true;
      for (uint64_t i = 0; i < attempts; ++i) unique = unique && seeds[2 * i] != check.target;
      if (!unique) {
        start = probe;
        continue;
      }
      CallerWork(gapMicroseconds);
      double begin = rux_bench::Now();
      rux::StreamState stream = start;
      uint64_t found = 0;
      for (uint64_t done = 0;; done += 256) {
        uint32_t chunk[512];
        rux::FillSeeds(stream, chunk, 512);
        const int32_t hit = check(chunk, 256);
        if (hit < 256) {
          found = done + static_cast<uint64_t>(hit);
          break;
        }
      }
      sequential.push_back((rux_bench::Now() - begin) * 1e6);
      if (found != attempts) std::printf("sequential walk found %llu\n", static_cast<unsigned long long>(found));
      for (size_t k = 0; k < counts.size(); ++k) {
        CallerWork(gapMicroseconds);
        begin = rux_bench::Now();
        const rux::SearchOutcome outcome = rux::FindFirstCandidate(*teams[k], start, check, [](uint32_t) {});
        byTeam[k].push_back((rux_bench::Now() - begin) * 1e6);
        if (outcome.Candidate != attempts)
          std::printf("team of %d found %llu\n", counts[k], static_cast<unsigned long long>(outcome.Candidate));
      }
      start = probe;
    }
    const double one = Median(sequential);
    for (size_t k = 0; k < counts.size(); ++k) {
      const double t = Median(byTeam[k]);
      std::printf("| %llu | %.2f | %d | %.2f | %.2f |\n", static_cast<unsigned long long>(attempts), one, counts[k], t,
                  t / one);
    }
    std::fflush(stdout);
  }
  return 0;
}

// A check that costs about what the removal search's walk does: each attempt
// reads a line picked by its Seeds from a table larger than a core's caches
// (the walk reads the ends' neighbour tags), and the candidate is the attempt
// whose first Seed is target.
struct AtSeedReading {
  uint32_t target;
  const uint32_t* table;
  uint32_t mask;
  uint32_t* sink;
  int32_t operator()(const uint32_t* seeds, int32_t count) const {
    uint32_t sum = 0;
    int32_t at = count;
    for (int32_t i = 0; i < count; ++i) {
      sum += table[(seeds[2 * i] ^ seeds[2 * i + 1]) & mask];
      if (seeds[2 * i] == target) {
        at = i;
        break;
      }
    }
    if (sum == 1) *sink += 1;  // keeps the reads; almost never true
    return at;
  }
};

// Team searches over Seeds made before they start (as the idle workers make
// them), each with its candidate `attempts` from its start, against the same
// check walked by the calling thread alone; the caller works alone for
// gapMicroseconds between searches, as between the removal events of a call.
int MadeSearchCost(double gapMicroseconds, int tableBits) {
  constexpr int kSearches = 2001;
  constexpr uint64_t kBufferAttempts = uint64_t{1} << 20;
  std::vector<uint32_t> seeds(2 * kBufferAttempts + rux::SeedsAhead::kReadPast);
  rux::StreamState stream = rux::LoadStreamState;
  rux::FillSeeds(stream, seeds.data(), static_cast<int>(seeds.size()));
  std::vector<uint32_t> table(uint32_t{1} << tableBits);
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint32_t>(i * 2654435761u);
  uint32_t sink = 0;
  std::printf("caller's work between searches: %.0f us; medians of %d searches\n\n", gapMicroseconds, kSearches);
  std::printf("| attempts | one thread us | threads | team us | team / one thread |\n|---|---|---|---|---|\n");
  // One team at a time: the idle workers of other teams would spin meanwhile.
  for (uint64_t attempts : {1000, 3000, 10000})
    for (int threads : {2, 4, 8, rux::AvailableHardwareThreads()}) {
      rux::TeamSearch team(threads);
      std::vector<double> alone, together;
      uint64_t first = 0;
      // Each search is timed on Seeds of its own, so that no timing finds
      // the table's lines that an earlier one read.
      auto nextCheck = [&](const uint32_t*& from) {
        for (;;) {
          first = (first + 2 * attempts + 7919) % (kBufferAttempts - 4 * attempts);
          from = seeds.data() + 2 * first;
          const AtSeedReading check{from[2 * attempts], table.data(), static_cast<uint32_t>(table.size() - 1), &sink};
          bool unique = true;
          for (uint64_t i = 0; i < attempts; ++i) unique = unique && from[2 * i] != check.target;
          if (unique) return check;
        }
      };
      const uint64_t chunks = 4 * attempts / rux::kMadeChunkAttempts;
      for (int search = 0; search < kSearches; ++search) {
        const uint32_t* from = nullptr;
        AtSeedReading check = nextCheck(from);
        CallerWork(gapMicroseconds);
        double begin = rux_bench::Now();
        const int32_t hit = check(from, static_cast<int32_t>(attempts + 1));
        alone.push_back((rux_bench::Now() - begin) * 1e6);
        if (static_cast<uint64_t>(hit) != attempts) std::printf("one thread found %d\n", hit);
        check = nextCheck(from);
        CallerWork(gapMicroseconds);
        begin = rux_bench::Now();
        const uint64_t found = rux::FindFirstCandidateIn(team, from, chunks, check, [](uint32_t) {});
        together.push_back((rux_bench::Now() - begin) * 1e6);
        if (found != attempts) std::printf("team of %d found %llu\n", threads, static_cast<unsigned long long>(found));
      }
      const double one = Median(alone), t = Median(together);
      std::printf("| %llu | %.2f | %d | %.2f | %.2f |\n", static_cast<unsigned long long>(attempts), one, threads, t,
                  t / one);
      std::fflush(stdout);
    }
  return sink == 12345 ? 1 : 0;
}

// The cost of every hand-over between the team's threads: a line written on
// one processor and read on another. Two threads pinned to processors a and
// b pass one counter back and forth; the best of three runs of 20000 round
// trips, halved. The processors that a machine reports as sharing a cache
// may still sit apart (a virtual machine's processors move between the
// host's cores), so this measures what the team's threads pay.
int LineLatency() {
#if RUX_BENCH_PIN
  const int n = static_cast<int>(std::thread::hardware_concurrency());
  auto pin = [](int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
  };
  alignas(64) static std::atomic<int> turn{0};
  std::printf("ns one way, processor by processor\n    ");
  for (int b = 0; b < n; ++b) std::printf("%5d", b);
  std::printf("\n");
  std::vector<double> ns(static_cast<size_t>(n * n), 0.0);
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      double best = 1e30;
      for (int run = 0; run < 3; ++run) {
        constexpr int kTrips = 20000;
        turn.store(0);
        std::thread other([&] {
          pin(b);
          for (int i = 0; i < kTrips; ++i) {
            while (turn.load(std::memory_order_acquire) != 2 * i + 1) {
            }
            turn.store(2 * i + 2, std::memory_order_release);
          }
        });
        pin(a);
        const double begin = rux_bench::Now();
        for (int i = 0; i < kTrips; ++i) {
          turn.store(2 * i + 1, std::memory_order_release);
          while (turn.load(std::memory_order_acquire) != 2 * i + 2) {
          }
        }
        best = std::min(best, (rux_bench::Now() - begin) * 1e9 / kTrips / 2);
        other.join();
      }
      ns[static_cast<size_t>(a * n + b)] = ns[static_cast<size_t>(b * n + a)] = best;
    }
  for (int a = 0; a < n; ++a) {
    std::printf("%3d ", a);
    for (int b = 0; b < n; ++b) std::printf("%5.0f", ns[static_cast<size_t>(a * n + b)]);
    std::printf("\n");
  }
  return 0;
#else
  std::printf("--line-latency pins threads to processors, which this build cannot do\n");
  return 1;
#endif
}

}  // namespace

// How fast the idle workers make the draws ahead: from a new start until all
// kAheadBlocks blocks are ready, per team size (medians of 201 starts).
int AheadRate() {
  std::printf("| threads | draws made ahead | us to make them | draws per ns |\n|---|---|---|---|\n");
  for (int threads : {2, 4, 8, rux::AvailableHardwareThreads()}) {
    rux::TeamSearch team(threads);
    rux::StreamState start = rux::LoadStreamState;
    std::vector<double> times;
    const uint64_t draws = rux::SeedsAhead::kBlocks * rux::SeedsAhead::kBlockDraws;
    for (int i = 0; i < 201; ++i) {
      rux::DrawUniform(start);
      const double begin = rux_bench::Now();
      team.Ahead.Resume(start);
      // Workers that slept for want of work (after a stall of this thread)
      // wake for a job: an empty one, after a millisecond without a block.
      uint64_t seen = 0;
      double since = begin;
      while (team.Ahead.Started.load() != (rux::SeedsAhead::kAsked | rux::SeedsAhead::Pack(start)) ||
             team.Ahead.Contiguous.load() < rux::SeedsAhead::kBlocks) {
        const uint64_t now = team.Ahead.Contiguous.load();
        if (now != seen) {
          seen = now;
          since = rux_bench::Now();
        } else if (rux_bench::Now() - since > 1e-3) {
          team.Workers.Run([](void*, int) {}, nullptr);
          since = rux_bench::Now();
        }
      }
      times.push_back((rux_bench::Now() - begin) * 1e6);
    }
    const double us = Median(times);
    std::printf("| %d | %llu | %.1f | %.2f |\n", threads, static_cast<unsigned long long>(draws), us, draws / us / 1e3);
    std::fflush(stdout);
  }
  return 0;
}

// One call, for runs of two builds side by side.
int TimeOne(int threads, const char* shape, const char* thresholds) {
  int n = 0, NLWs = 0, NpLW = 0;
  if (std::sscanf(shape, "%d,%d,%d", &n, &NLWs, &NpLW) != 3) return 2;
  rux::SearchTuning tuning{rux::kTeamMinMembers, rux::kTeamPrelude};
  if (thresholds != nullptr && std::sscanf(thresholds, "%d,%d", &tuning.TeamMinMembers, &tuning.TeamPrelude) != 2)
    return 2;
  const Run run = Generate(n, NLWs, NpLW, threads, &tuning);
  std::printf("%d threads: %.3f s, %llu team searches (%llu on draws made ahead), state %u %u, links %016llx\n",
              threads, run.seconds, static_cast<unsigned long long>(run.teamSearches),
              static_cast<unsigned long long>(run.onMadeDraws), run.end.Seed, run.end.RandState,
              static_cast<unsigned long long>(run.linkHash));
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--ahead-rate") == 0) return AheadRate();
  if (argc > 3 && std::strcmp(argv[1], "--time") == 0) return TimeOne(std::atoi(argv[2]), argv[3], argc > 4 ? argv[4] : nullptr);
  if (argc > 1 && std::strcmp(argv[1], "--line-latency") == 0) return LineLatency();
  if (argc > 1 && std::strcmp(argv[1], "--made-search-cost") == 0)
    return MadeSearchCost(argc > 2 ? std::atof(argv[2]) : 20, argc > 3 ? std::atoi(argv[3]) : 21);
  if (argc > 1 && std::strcmp(argv[1], "--search-cost") == 0) return SearchCost(argc > 2 ? std::atof(argv[2]) : 20);
  const bool breakEven = argc > 1 && std::strcmp(argv[1], "--break-even") == 0;
  std::vector<std::string> shapes;
  for (int i = breakEven ? 2 : 1; i < argc; ++i) shapes.push_back(argv[i]);
  if (breakEven) return BreakEven(shapes);
  if (shapes.empty()) shapes = {"300000,10,5", "1000000,10,5"};
  return Table(shapes);
}
