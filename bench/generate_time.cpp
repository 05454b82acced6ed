// Prints the links and the best wall time of one GenerateNetworkLinks call
// from the load state, over a few repeats: the C++ side of the Python
// binding's benchmark.
//   rux_generate_time NETSIZE NLWS NPLW [REPEATS]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <rux/rux.h>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s NETSIZE NLWS NPLW [REPEATS]\n", argv[0]);
    return 2;
  }
  const int32_t n = std::atoi(argv[1]), l = std::atoi(argv[2]), p = std::atoi(argv[3]);
  const int repeats = argc > 4 ? std::atoi(argv[4]) : 3;
  double best = 0;
  size_t links = 0;
  for (int r = 0; r < repeats; ++r) {
    rux::StreamState stream = rux::LoadStreamState;
    const auto start = std::chrono::steady_clock::now();
    const rux::Network net = rux::GenerateNetworkLinks(n, l, p, stream);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    links = net.Links.size();
    if (r == 0 || seconds < best) best = seconds;
  }
  std::printf("%zu %.6f\n", links, best);
  return 0;
}
