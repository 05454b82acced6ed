// Where the bytes of one call go, at the end of its growth: the node
// records, the link store (held, and in use by the 4 bytes of each link
// end), what only the growth needs (the worlds' members, sums and neighbour
// records, freed before the links leave the state), and the peak resident
// memory of the process. Then the resident memory as the links leave the
// state: by MakeNetworkRows' release (the worlds keep their list records),
// or with "network" as MakeNetwork finishes (the list records by id, then a
// copy of every link and the nodes' worlds, as in a Network).
//   rux_memory_breakdown NETSIZE NLWS NPLW [network]
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/build_network.h"
#include "model/sorted_rows.h"
#include "state/large_blocks.h"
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

// Bytes of this process resident now.
double Resident() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0.0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

int main(int argc, char** argv) {
  const bool network = argc == 5 && std::strcmp(argv[4], "network") == 0;
  if (argc != 4 && !network) {
    std::fprintf(stderr, "usage: %s NETSIZE NLWS NPLW [network]\n", argv[0]);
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
  const double heapGrown = HeapInUse(), heapFreeGrown = HeapFree(), residentGrown = Resident();
  const double nodes = static_cast<double>(S.Nodes.capacity() * sizeof(rux::NodeRecord));
  const double store = static_cast<double>(S.Links.BytesHeld());
  const double ends = 2 * links * sizeof(int32_t);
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
  row("world records", static_cast<double>(S.WorldTable.capacity() * sizeof(rux::WorldRecord)));
  row("  members, degrees, list records", memberBytes);
  row("  neighbour records (about)", recordBytes);
  row("heap besides the huge-page blocks", heapGrown);
  row("  free between its blocks", heapFreeGrown);
  row("resident at the end of the growth", residentGrown);
  if (!network) {
    rux::ReleaseGrowthStructures(S);
    row("growth structures released", heapGrown - HeapInUse());
    row("  heap left free between blocks", HeapFree());
    row("resident after the release", Resident());
  } else {
    const size_t count = static_cast<size_t>(links);
    const rux::ListsById lists = rux::TakeListsById(S);
    row("list records by id", static_cast<double>(lists.capacity() * sizeof(rux::ListRecord)));
    row("resident with them, worlds freed", Resident());
    const std::vector<int32_t> worlds = rux::TakeNodeWorlds(S);
    row("resident with the nodes' worlds", Resident());
    std::vector<rux::Link> copy(count);
    rux::CopySortedLinks(S.Links, S.NetSize, lists, copy.data(), [](int32_t) {});
    row("resident with a copy of the links", Resident());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  row("peak resident", static_cast<double>(usage.ru_maxrss) * 1024.0);
  return 0;
}
