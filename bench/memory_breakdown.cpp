// Where the bytes of one call go, at the end of its growth: the node
// records, the link store (held, and in use by the 4 bytes of each link
// end), what only the growth needs (the worlds' members, sums and neighbour
// records, freed before the links leave the state), and the peak resident
// memory of the process.
//   rux_memory_breakdown NETSIZE NLWS NPLW
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "model/build_network.h"
#include "model/sorted_rows.h"
#include <rux/rux.h>

namespace {

// Bytes the heap has handed out and not taken back.
double HeapInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
#else
  return 0.0;
#endif
}

// Bytes the heap holds free between the blocks it handed out.
double HeapFree() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  return static_cast<double>(mallinfo2().fordblks);
#else
  return 0.0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s NETSIZE NLWS NPLW\n", argv[0]);
    return 2;
  }
  const int32_t n = std::atoi(argv[1]), l = std::atoi(argv[2]), p = std::atoi(argv[3]);
  rux::GenerateOptions options;
  options.Threads = 1;
  rux::NetworkState S = rux::BuildNetwork(n, l, p, rux::LoadStreamState, options);
  const double links = static_cast<double>(rux::CountLinks(S));
  double memberBytes = 0, recordBytes = 0, blockSlack = 0;
  for (const rux::WorldRecord& W : S.WorldTable) {
    memberBytes += static_cast<double>(W.Members.BlockBytes());
    if (W.Neighbours.Active()) recordBytes += 64.0 * W.MemberCount();
  }
  for (const rux::WorldRecord& W : S.WorldTable)
    for (size_t p = 0; p < W.Members.size(); ++p) {
      const rux::ListRecord& x = W.MemberLists[p];
      if (x.ListSize > 0) blockSlack += 4.0 * (rux::LinkStore::Capacity(rux::LinkStore::ClassOf(x.ListSize)) - x.ListSize);
    }
  const double heapGrown = HeapInUse(), heapFreeGrown = HeapFree();
  rux::ReleaseGrowthStructures(S);
  const double heapFinished = HeapInUse();
  const double nodes = static_cast<double>(S.Nodes.capacity() * sizeof(rux::NodeRecord));
  const double store = static_cast<double>(S.Links.BytesHeld());
  const double ends = 2 * links * sizeof(int32_t);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak = static_cast<double>(usage.ru_maxrss) * 1024.0;
  const double MiB = 1024.0 * 1024.0;
  std::printf("%d; %d,%d: %.0f links\n", n, l, p, links);
  std::printf("%-34s %10s %8s\n", "", "MiB", "B/link");
  auto row = [&](const char* what, double bytes) { std::printf("%-34s %10.1f %8.2f\n", what, bytes / MiB, bytes / links); };
  row("node records (by id)", nodes);
  row("link store held", store);
  row("  of it link ends in use", ends);
  row("  of it room left in the blocks", blockSlack);
  row("  of it free blocks", static_cast<double>(S.Links.FreeBytes()));
  row("  of it chunk tails", store - ends - blockSlack - static_cast<double>(S.Links.FreeBytes()));
  row("growth structures (worlds)", heapGrown - heapFinished);
  row("  of it members, degrees, list records", memberBytes);
  row("  of it neighbour records (about)", recordBytes);
  row("heap besides the huge-page blocks", heapGrown);
  row("  free between its blocks", heapFreeGrown);
  row("peak resident", peak);
  return 0;
}
