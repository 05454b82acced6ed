// Prints wall time, links per second and peak memory of the generator for a
// table of sizes and world shapes, and the speed-up over the reference model
// where that finishes in reasonable time. Each measurement runs in a child
// process of its own, so that peak memory is that of one call.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reference/reference.h"
#include <rux/rux.h>

namespace {

struct Measurement {
  double seconds = 0;
  long long links = 0;
  long peakKiB = 0;
  bool ok = false;
};

// Runs one call in a child process; the child reports through a pipe.
template <typename Generate>
Measurement Measure(Generate generate, int timeoutSeconds) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    alarm(static_cast<unsigned>(timeoutSeconds));
    const auto start = std::chrono::steady_clock::now();
    const rux::Network net = generate();
    Measurement m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.links = static_cast<long long>(net.Links.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    m.peakKiB = usage.ru_maxrss;
    m.ok = true;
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

}  // namespace

int main(int argc, char** argv) {
  // Usage: rux_benchmark [MAX_NETSIZE] [REFERENCE_TIMEOUT_SECONDS]
  const long long maxSize = argc > 1 ? std::atoll(argv[1]) : 10000000;
  const int referenceTimeout = argc > 2 ? std::atoi(argv[2]) : 600;
  const struct {
    int32_t NLWs, NpLW;
  } shapes[] = {{10, 5}, {1, 5}, {1000, 3}};

  std::printf("%-10s %-10s %10s %12s %14s %10s %14s %9s\n", "NetSize", "NLWs,NpLW", "links", "seconds",
              "links/s", "peak MiB", "reference s", "speed-up");
  for (long long size = 10000; size <= maxSize; size *= 10) {
    for (const auto& shape : shapes) {
      const int32_t n = static_cast<int32_t>(size);
      rux::SetStreamState(rux::LoadStreamState);
      const Measurement fast = Measure([&] { return rux::GenerateNetworkLinks(n, shape.NLWs, shape.NpLW); }, 3600);
      char shapeText[32];
      std::snprintf(shapeText, sizeof shapeText, "%d,%d", shape.NLWs, shape.NpLW);
      if (!fast.ok) {
        std::printf("%-10lld %-10s did not finish\n", size, shapeText);
        continue;
      }
      std::string referenceText = "-", ratioText = "-";
      // The reference model costs about the square of the world size; it is
      // measured where that stays within the timeout.
      if (size <= 100000) {
        const Measurement ref =
            Measure([&] { return ruxref::GenerateNetworkLinks(n, shape.NLWs, shape.NpLW); }, referenceTimeout);
        if (ref.ok) {
          char text[32];
          std::snprintf(text, sizeof text, "%.2f", ref.seconds);
          referenceText = text;
          std::snprintf(text, sizeof text, "%.0fx", ref.seconds / fast.seconds);
          ratioText = text;
          if (ref.links != fast.links) ratioText += " (links differ!)";
        } else {
          referenceText = "> " + std::to_string(referenceTimeout);
        }
      }
      std::printf("%-10lld %-10s %10lld %12.3f %14.0f %10.1f %14s %9s\n", size, shapeText, fast.links,
                  fast.seconds, fast.links / fast.seconds, fast.peakKiB / 1024.0, referenceText.c_str(),
                  ratioText.c_str());
      std::fflush(stdout);
    }
  }
  return 0;
}
