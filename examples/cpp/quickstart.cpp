// Generates one network from a stream of its own and prints what it holds.
#include <rux/rux.h>

#include <cstdio>
#include <vector>

int main() {
  rux::StreamState stream{12345u, 1u};  // any Seed 0 .. 2147483646, any RandState
  const rux::Network net = rux::MakeNetwork(10000, 10, 5, stream);  // NetSize, NLWs, NpLW
  std::vector<int> degree(net.NetSize);
  for (const rux::Link& link : net.Links) ++degree[link.Low], ++degree[link.High];
  int top = 0;
  for (int d : degree) top = d > top ? d : top;
  std::printf("%d nodes, %zu links, %d worlds, max degree %d\n", net.NetSize, net.Links.size(),
              net.WorldCount, top);
  std::printf("the stream continues at Seed %u, RandState %u\n", stream.Seed, stream.RandState);
}
