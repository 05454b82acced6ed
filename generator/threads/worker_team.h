// A team of threads that a call starts for its long searches and stops when
// it ends. Member 0 is the calling thread; the others spin between jobs,
// because a sleeping thread takes tens of microseconds to wake and a search
// is worth splitting from a few tens of microseconds on. After a longer idle
// spell they sleep.
#pragma once

#include <atomic>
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

namespace rux {

// A hint to the processor inside a spin loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Spins until ready() holds; yields the processor after a while, so that a
// team larger than the machine still moves.
template <typename Ready>
void SpinUntil(Ready ready) {
  for (uint32_t spins = 0; !ready(); ++spins) {
    if (spins < 16384) {
      SpinPause();
    } else {
#if RUX_HAS_THREADS
      std::this_thread::yield();
#endif
    }
  }
}

class WorkerTeam {
 public:
  using Job = void (*)(void* context, int member);

  // Starts up to size - 1 threads; a team has fewer members when the system
  // refuses more threads (a call's result never depends on the count).
  explicit WorkerTeam(int size);
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  int Size() const { return static_cast<int>(Threads.size()) + 1; }

  // Runs job(context, 0) on the calling thread and job(context, m) on every
  // worker m that picks the job up before the caller's part returns; returns
  // when all those have returned. A worker that the system kept off its
  // processor meanwhile skips the job, so jobs must do right with any number
  // of members. When a member throws, Cancelled() turns true for the others,
  // and Run rethrows the first exception once all have returned. Jobs must
  // poll Cancelled() in their loops and waits.
  void Run(Job job, void* context);
  bool Cancelled() const { return CancelFlag.load(std::memory_order_relaxed); }

 private:
#if RUX_HAS_THREADS
  void WorkerLoop(int member);
#endif
  void Finish(std::exception_ptr error);

#if RUX_HAS_THREADS
  std::vector<std::thread> Threads;
#else
  std::vector<int> Threads;  // always empty
#endif
  Job CurrentJob = nullptr;
  void* CurrentContext = nullptr;
  std::atomic<uint64_t> Generation{0};  // one more for every job, and for the stop
  std::atomic<uint64_t> OpenJob{0};     // the Generation of the job workers may join, or 0
  std::atomic<int> Active{0};           // workers inside the current job
  std::atomic<int> Sleepers{0};
  std::atomic<bool> CancelFlag{false};
  std::atomic<bool> Stopping{false};  // set before the last Generation
#if RUX_HAS_THREADS
  std::mutex Lock;  // guards the sleep and FirstError
  std::condition_variable Wake;
#endif
  std::exception_ptr FirstError;
};

}  // namespace rux
