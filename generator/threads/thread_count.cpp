#include "threads/thread_count.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "threads/default_threads.h"
#include "threads/worker_team.h"

#if RUX_HAS_THREADS
#include <thread>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace rux {

bool ParseThreadCount(const std::string& text, int& count) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(" \t");
  long value = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > kMaxThreads) return false;
  }
  count = static_cast<int>(value);
  return true;
}

int AvailableHardwareThreads() {
#if defined(__linux__)
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int count = CPU_COUNT(&mask);
    if (count > 0) return count;
  }
#endif
#if RUX_HAS_THREADS
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#else
  return 1;
#endif
}

int ResolveThreadCount(int requested) {
  if (requested < 0) throw std::invalid_argument("Threads must be 0 (automatic) or a positive number");
  int count = requested;
  if (count == 0) {
    if (const char* text = std::getenv("RUX_THREADS")) {
      if (!ParseThreadCount(text, count))
        throw std::invalid_argument("RUX_THREADS must be a whole number from 0 (the default count) to " +
                                    std::to_string(kMaxThreads) + ", not '" + text + "'");
    }
  }
  if (count == 0) count = DefaultThreadCount();
#if RUX_HAS_THREADS
  return std::min(count, kMaxThreads);
#else
  return 1;
#endif
}

}  // namespace rux
