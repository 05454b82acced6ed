/*
 * Sizes a default team by intersecting the system's description of the last-level cache with the
 * process's affinity mask. The count found can only lower the available hardware threads, and a 0
 * for unknown leaves them as they are.
 */
#include "threads/default_threads.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "threads/thread_count.h"
#include "tuning.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace rux {

int ThreadsSharingLastCache(int cpu) {
#if defined(__linux__)
  cpu_set_t mask;
  CPU_ZERO(&mask);
  // A failed sched_getcpu gives -1, which ends here as unknown.
  if (cpu < 0 || sched_getaffinity(0, sizeof mask, &mask) != 0) return 0;
  // The cache of the highest level among cpu's caches.
  const std::string caches = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache/index";
  int bestLevel = 0;
  std::string shared;
  for (int index = 0; index < 16; ++index) {
    std::ifstream levelFile(caches + std::to_string(index) + "/level");
    int level = 0;
    if (!(levelFile >> level)) break;
    std::ifstream listFile(caches + std::to_string(index) + "/shared_cpu_list");
    std::string list;
    // Strictly greater, so of two caches on one level the first with a readable list stays.
    if (level > bestLevel && std::getline(listFile, list)) bestLevel = level, shared = list;
  }
  if (shared.empty()) return 0;
  // A list such as "0-7,16-23".
  int count = 0;
  // With "0-7,16-23" and a mask of 0-3 and 16, the two ranges add 4 and 1, giving 5.
  size_t at = 0;
  while (at < shared.size()) {
    size_t end = shared.find(',', at);
    if (end == std::string::npos) end = shared.size();
    const std::string range = shared.substr(at, end - at);
    const size_t dash = range.find('-');
    try {
      const int from = std::stoi(range.substr(0, dash));
      const int to = dash == std::string::npos ? from : std::stoi(range.substr(dash + 1));
      // The CPU_SETSIZE bound keeps CPU_ISSET inside the mask and cuts off an oversized range.
      for (int c = from; c <= to && c < CPU_SETSIZE; ++c)
        if (c >= 0 && CPU_ISSET(c, &mask)) ++count;
    } catch (const std::exception&) {
      // A malformed number discards the partial count too.
      return 0;
    }
    at = end + 1;
  }
  return count;
#else
  (void)cpu;
  return 0;
#endif
}

int DefaultThreadCount() {
  int count = AvailableHardwareThreads();
#if defined(__linux__)
  const int sharing = ThreadsSharingLastCache(sched_getcpu());
  if (sharing > 0) count = std::min(count, sharing);
#endif
  return std::max(1, std::min(count, kMostDefaultThreads));
}

}  // namespace rux
