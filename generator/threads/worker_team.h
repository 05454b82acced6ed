// A team of threads that a call starts for its long searches and stops when
// it ends. Worker 0 is the calling thread; the others do the team's idle work
// between jobs (the draws ahead, seeds_ahead.h), or spin when there is none,
// because a sleeping thread takes tens of microseconds to wake and a search
// is worth splitting from a few microseconds on. After a longer idle spell
// they sleep.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

// std::thread is missing from some runtimes (MinGW's win32 thread model);
// there every team has the caller alone.
#if !defined(__GLIBCXX__) || defined(_GLIBCXX_HAS_GTHREADS)
#define RUX_HAS_THREADS 1
#include <condition_variable>
#include <mutex>
#include <thread>
#else
#define RUX_HAS_THREADS 0
#endif
// Where POSIX threads are there (glibc, MinGW's winpthreads), the workers are
// started with them, for the stack size.
#if RUX_HAS_THREADS && defined(__has_include)
#if __has_include(<pthread.h>)
#define RUX_WORKER_PTHREADS 1
#include <pthread.h>
#endif
#endif
#ifndef RUX_WORKER_PTHREADS
#define RUX_WORKER_PTHREADS 0
#endif

namespace rux {

// A hint to the processor inside a spin loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until ready() holds; yields the processor after `patience` spins, so
// that a team larger than the machine still moves.
template <typename Ready>
void SpinUntil(Ready ready, uint32_t patience = 16384) {
  for (uint32_t spins = 0; !ready(); ++spins) {
    if (spins < patience) {
      SpinPause();
    } else {
#if RUX_HAS_THREADS
      std::this_thread::yield();
#endif
    }
  }
}

// The stack of a worker thread. A worker runs the search jobs only, which
// take little: 7.5 KB at most, 10.5 KB under AddressSanitizer, measured on a
// painted stack over the threaded tests (the thread's own record included).
// The platform's default (8 MB on Linux) would make the thread count decide
// whether a network fits under an address-space limit.
constexpr size_t kWorkerStackBytes = size_t{256} << 10;

class WorkerTeam {
 public:
  using Job = void (*)(void* context, int worker);
  // Starts the worker numbered worker of team (StartThread does); false when the
  // system refuses the thread.
  using StartWorker = bool (*)(WorkerTeam& team, int worker);
  // Work for a worker without a job: does one short piece (a few
  // microseconds), true if there was one.
  using IdleWork = bool (*)(void* context);

  // Starts up to size - 1 threads, each with a stack of kWorkerStackBytes; a
  // team has fewer workers, down to the caller alone, when the system refuses
  // a thread (a call's result never depends on the count). start is for tests.
  explicit WorkerTeam(int size, StartWorker start = nullptr, IdleWork idle = nullptr, void* idleContext = nullptr);
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  int Size() const { return static_cast<int>(threads_.size()) + 1; }

  // Runs job(context, 0) on the calling thread and job(context, m) on every
  // worker m that picks the job up before the caller's part returns; returns
  // when all those have returned. A worker that the system kept off its
  // processor meanwhile skips the job, so jobs must do right with any number
  // of workers. When a worker throws, Cancelled() turns true for the others,
  // and Run rethrows the first exception once all have returned. Jobs must
  // poll Cancelled() in their loops and waits.
  void Run(Job job, void* context);
  bool Cancelled() const { return cancelFlag_.load(std::memory_order_relaxed); }

 #if RUX_HAS_THREADS
  // The way the team starts its workers unless told otherwise.
  static bool StartThread(WorkerTeam& team, int worker);
#endif

 private:
#if RUX_HAS_THREADS
  void WorkerLoop(int worker);
#endif
  void Finish(std::exception_ptr error);

#if RUX_WORKER_PTHREADS
  std::vector<pthread_t> threads_;
#elif RUX_HAS_THREADS
  std::vector<std::thread> threads_;
#else
  std::vector<int> threads_;  // always empty
#endif
  IdleWork idle_ = nullptr;
  void* idleContext_ = nullptr;
  Job currentJob_ = nullptr;
  void* currentContext_ = nullptr;
  std::atomic<uint64_t> generation_{0};  // one more for every job, and for the stop
  std::atomic<uint64_t> openJob_{0};     // the generation_ of the job workers may join, or 0
  std::atomic<int> active_{0};           // workers inside the current job
  std::atomic<int> sleepers_{0};
  std::atomic<bool> cancelFlag_{false};
  std::atomic<bool> stopping_{false};  // set before the last generation_
  std::atomic<int> workersStarted_{0};
#if RUX_HAS_THREADS
  std::mutex lock_;  // guards the sleep and firstError_
  std::condition_variable wake_;
#endif
  std::exception_ptr firstError_;
};

}  // namespace rux
