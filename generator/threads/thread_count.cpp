/*
 * Settles how many threads a call gets. Parsing and range checks return a message, empty on
 * success, which ResolveThreadCount throws as std::invalid_argument. A build without threads still
 * validates the request, then answers 1.
 */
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

std::string ThreadCountMessage(const std::string& name, const std::string& value) {
  return name + " must be a whole number from 0 (the default count) to " + std::to_string(kMaxThreads) +
         ", not '" + value + "'";
}

std::string ParseThreadCount(const std::string& name, const std::string& text, int& count) {
  int value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return ThreadCountMessage(name, text);
    value = value * 10 + (digit - '0');
    // Testing after each digit keeps value within ten times kMaxThreads plus 9, however long the
    // text is.
    if (value > kMaxThreads) return ThreadCountMessage(name, text);
  }
  // Empty text passes the loop untested. count is written only on success.
  if (text.empty()) return ThreadCountMessage(name, text);
  count = value;
  return {};
}

std::string CheckThreadCount(const std::string& name, int64_t count) {
  if (count < 0 || count > kMaxThreads) return ThreadCountMessage(name, std::to_string(count));
  return {};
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
  // hardware_concurrency returns 0 when the number is unknown, hence the floor of 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#else
  return 1;
#endif
}

int ResolveThreadCount(int requested) {
  const std::string problem = CheckThreadCount("Threads", requested);
  if (!problem.empty()) throw std::invalid_argument(problem);
  int count = requested;
  if (count == 0) {
    // Read only for a request of 0. RUX_THREADS=0 leaves count at 0, so the default below applies;
    // a variable set to empty text throws.
    if (const char* text = std::getenv("RUX_THREADS")) {
      const std::string badVariable = ParseThreadCount("RUX_THREADS", text, count);
      if (!badVariable.empty()) throw std::invalid_argument(badVariable);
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
