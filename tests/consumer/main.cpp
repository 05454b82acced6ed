// Generates one network from a given stream state with the installed library
// and prints its links and the state after the call the way the command-line
// tool does: "i j" lines, then "state SEED RANDSTATE" on stderr.
// Usage: rux_consumer NetSize NLWs NpLW Seed RandState
#include <rux/rux.h>
#include <rux/version.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: rux_consumer NetSize NLWs NpLW Seed RandState\n");
    return 2;
  }
  const auto arg = [&](int i) { return std::strtoll(argv[i], nullptr, 10); };
  rux::StreamState stream{static_cast<uint32_t>(arg(4)), static_cast<uint32_t>(arg(5))};
  try {
    const rux::Network net = rux::MakeNetwork(
        static_cast<int32_t>(arg(1)), static_cast<int32_t>(arg(2)), static_cast<int32_t>(arg(3)), stream);
    std::printf("version %s\n", rux::kVersion);
    for (const rux::Link& link : net.Links) std::printf("%d %d\n", link.Low, link.High);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rux_consumer: %s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "state %u %u\n", stream.Seed, stream.RandState);
  return 0;
}
