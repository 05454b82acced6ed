// The generator on one core against two yardsticks, measured in one run:
// - the bare random stream as the random source rules write it (Schrage's
//   step and a division per draw), walked for exactly the draws the call
//   made, from its start state to its final state: no exact generator can
//   beat it on one core without a faster step;
// - igraph's Barabasi-Albert generator (psumtree, m = 2) at the same number of
//   nodes, in links per second: the C library when the benchmark was built
//   with it (libigraph-dev), and igraph.Graph.Barabasi(n, 2) from Python
//   (python3-igraph) when Python can import it, timed inside Python around
//   the one call.
// Each row is measured `reps` times, the three measurements of a repetition
// one after another, and the medians are printed. Generator and igraph runs
// are made in a child process each, so that peak memory is that of one call.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <cstdlib>
#include <vector>

#include <rux/rux.h>

#include "bare_stream.h"
#ifdef RUX_BENCH_IGRAPH
#include <igraph/igraph.h>
#endif

namespace {

struct Measurement {
  double seconds = 0;
  long long links = 0;
  long peakKiB = 0;
  rux::StreamState end{};
  bool ok = false;
};

// Runs generate() in a child process; the child reports through a pipe.
template <typename Generate>
Measurement InChild(Generate generate) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Measurement m = generate();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    m.peakKiB = usage.ru_maxrss;
    if (write(fds[1], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Measurement m;
  if (read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = {};
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return m;
}

Measurement RunRux(int32_t n, int32_t NLWs, int32_t NpLW) {
  return InChild([&] {
    Measurement m;
    rux::StreamState stream = rux::LoadStreamState;
    rux::GenerateOptions options;
    options.Threads = 1;
    const double start = rux_bench::Now();
    const rux::Network net = rux::MakeNetwork(n, NLWs, NpLW, stream, options);
    m.seconds = rux_bench::Now() - start;
    m.links = static_cast<long long>(net.Links.size());
    m.end = stream;
    m.ok = true;
    return m;
  });
}

Measurement RunIgraph(int32_t n) {
#ifdef RUX_BENCH_IGRAPH
  return InChild([&] {
    Measurement m;
    igraph_t graph;
    const double start = rux_bench::Now();
    if (igraph_barabasi_game(&graph, n, 1.0, 2, nullptr, false, 1.0, false, IGRAPH_BARABASI_PSUMTREE,
                             nullptr) != IGRAPH_SUCCESS)
      return m;
    m.seconds = rux_bench::Now() - start;
    m.links = static_cast<long long>(igraph_ecount(&graph));
    igraph_destroy(&graph);
    m.ok = true;
    return m;
  });
#else
  (void)n;
  return {};
#endif
}

// Python's igraph binding: links and seconds of one igraph.Graph.Barabasi
// call, in a Python process of its own: RUX_BENCH_PYTHON, else the system's
// /usr/bin/python3 (where Debian's python3-igraph is).
Measurement RunPythonIgraph(int32_t n) {
  const char* python = std::getenv("RUX_BENCH_PYTHON");
  const std::string command = std::string(python != nullptr ? python : "/usr/bin/python3") +
      " -c 'import sys, time, igraph; t = time.perf_counter(); g = igraph.Graph.Barabasi(" +
      std::to_string(n) + ", 2); print(g.ecount(), time.perf_counter() - t)' 2>/dev/null";
  Measurement m;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return m;
  m.ok = std::fscanf(pipe, "%lld %lf", &m.links, &m.seconds) == 2 && m.seconds > 0;
  if (pclose(pipe) != 0) m.ok = false;
  return m;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Usage: rux_benchmark [REPS] [NetSize,NLWs,NpLW ...]
  const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  struct Row {
    int32_t NetSize, NLWs, NpLW;
  };
  std::vector<Row> rows;
  for (int i = 2; i < argc; ++i) {
    Row r{};
    if (std::sscanf(argv[i], "%d,%d,%d", &r.NetSize, &r.NLWs, &r.NpLW) == 3) rows.push_back(r);
  }
  if (rows.empty())
    rows = {{20000, 1, 5},        {100000, 10, 5},       {100000, 1, 5},
            {1000000, 100000, 5}, {1000000, 10000, 5},   {10000000, 100000, 5}};

  std::printf("medians of %d runs, one core; multiple = rux seconds / bare-stream seconds\n", reps);
  std::printf("%-9s %-9s %12s %9s %9s %8s %10s %12s %9s %7s %12s %8s %12s %8s\n", "NetSize", "NLWs,NpLW", "draws",
              "bare s", "rux s", "multiple", "links", "links/s", "peak MiB", "B/link", "igraph l/s", "vs igraph",
              "py-igraph", "vs py");
  for (const Row& row : rows) {
    std::vector<double> ruxSeconds, bareSeconds, multiples, igraphRates, pythonRates, peaks;
    long long draws = 0, links = 0;
    bool ok = true;
    for (int k = 0; k < reps && ok; ++k) {
      const Measurement m = RunRux(row.NetSize, row.NLWs, row.NpLW);
      if (!m.ok) {
        ok = false;
        break;
      }
      double bare = 0;
      draws = rux_bench::WalkBareStream(rux::LoadStreamState, m.end, bare);
      const Measurement g = RunIgraph(row.NetSize);
      const Measurement p = RunPythonIgraph(row.NetSize);
      if (p.ok) pythonRates.push_back(p.links / p.seconds);
      ruxSeconds.push_back(m.seconds);
      bareSeconds.push_back(bare);
      multiples.push_back(m.seconds / bare);
      peaks.push_back(m.peakKiB / 1024.0);
      if (g.ok) igraphRates.push_back(g.links / g.seconds);
      links = m.links;
    }
    char shape[32];
    std::snprintf(shape, sizeof shape, "%d,%d", row.NLWs, row.NpLW);
    if (!ok) {
      std::printf("%-9d %-9s failed\n", row.NetSize, shape);
      continue;
    }
    const double seconds = Median(ruxSeconds), rate = links / seconds;
    // A rate and rux's links/s against it, or dashes without measurements.
    struct Versus {
      char rate[32] = "-", ratio[32] = "-";
    } igraph, python;
    for (auto [rates, text] : {std::pair{&igraphRates, &igraph}, std::pair{&pythonRates, &python}})
      if (!rates->empty()) {
        std::snprintf(text->rate, sizeof text->rate, "%.0f", Median(*rates));
        std::snprintf(text->ratio, sizeof text->ratio, "%.2fx", rate / Median(*rates));
      }
    const double peak = Median(peaks);
    std::printf("%-9d %-9s %12lld %9.3f %9.3f %7.2fx %10lld %12.0f %9.1f %7.1f %12s %8s %12s %8s\n", row.NetSize,
                shape, draws, Median(bareSeconds), seconds, Median(multiples), links, rate, peak,
                peak * 1024.0 * 1024.0 / static_cast<double>(links), igraph.rate, igraph.ratio, python.rate,
                python.ratio);
    std::fflush(stdout);
  }
  return 0;
}
