// Prints the links and the best wall and CPU time of one sequential
// MakeNetwork call from the load state, over a few repeats: the C++
// side of the Python binding's benchmark.
//   rux_generate_time NETSIZE NLWS NPLW [REPEATS]
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <rux/rux.h>

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s NETSIZE NLWS NPLW [REPEATS]\n", argv[0]);
    return 2;
  }
  const int32_t n = std::atoi(argv[1]), l = std::atoi(argv[2]), p = std::atoi(argv[3]);
  const int repeats = argc > 4 ? std::atoi(argv[4]) : 3;
  rux::GenerateOptions options;
  options.Threads = 1;
  double bestWall = 0, bestCpu = 0;
  size_t links = 0;
  for (int r = 0; r < repeats; ++r) {
    rux::StreamState stream = rux::LoadStreamState;
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    const rux::Network net = rux::MakeNetwork(n, l, p, stream, options);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ThreadSeconds() - cpuStart;
    links = net.Links.size();
    if (r == 0 || wall < bestWall) bestWall = wall;
    if (r == 0 || cpu < bestCpu) bestCpu = cpu;
  }
  std::printf("%zu %.6f %.6f\n", links, bestWall, bestCpu);
  return 0;
}
