#include "threads/worker_team.h"

#include <chrono>
#include <system_error>

#include "tuning.h"

namespace rux {

WorkerTeam::WorkerTeam(int size) {
#if RUX_HAS_THREADS
  Threads.reserve(static_cast<size_t>(size > 1 ? size - 1 : 0));
  for (int member = 1; member < size; ++member) {
    try {
      Threads.emplace_back([this, member] { WorkerLoop(member); });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: work with those started
    }
  }
#else
  (void)size;
#endif
}

WorkerTeam::~WorkerTeam() {
#if RUX_HAS_THREADS
  {
    std::lock_guard<std::mutex> guard(Lock);
    Stopping.store(true);
    Generation.store(Generation.load() + 1);
  }
  Wake.notify_all();
  for (std::thread& thread : Threads) thread.join();
#endif
}

void WorkerTeam::Finish(std::exception_ptr error) {
  if (!error) return;
  CancelFlag.store(true);
#if RUX_HAS_THREADS
  std::lock_guard<std::mutex> guard(Lock);
#endif
  if (!FirstError) FirstError = error;
}

void WorkerTeam::Run(Job job, void* context) {
  CurrentJob = job;
  CurrentContext = context;
  CancelFlag.store(false);
  FirstError = nullptr;
  const uint64_t generation = Generation.load() + 1;
  OpenJob.store(generation);
  // Seen by a worker that is about to sleep, or the worker sees the new
  // Generation (both orders are sequentially consistent).
  Generation.store(generation);
#if RUX_HAS_THREADS
  if (Sleepers.load() > 0) {
    std::lock_guard<std::mutex> guard(Lock);
    Wake.notify_all();
  }
#endif
  try {
    job(context, 0);
  } catch (...) {
    Finish(std::current_exception());
  }
  // A worker counts itself in before it looks whether the job is still
  // open, so after the close every member is counted or stays out.
  OpenJob.store(0);
  SpinUntil([&] { return Active.load(std::memory_order_acquire) == 0; });
  if (FirstError) std::rethrow_exception(FirstError);
}

#if RUX_HAS_THREADS
void WorkerTeam::WorkerLoop(int member) {
  uint64_t seen = 0;
  for (;;) {
    auto started = [&] { return Generation.load() != seen; };
    const auto idleSince = std::chrono::steady_clock::now();
    for (uint32_t spins = 0; !started(); ++spins) {
      SpinPause();
      if (spins % 1024 != 1023) continue;
      if (std::chrono::steady_clock::now() - idleSince < kSpinBeforeSleep) {
        std::this_thread::yield();
        continue;
      }
      std::unique_lock<std::mutex> guard(Lock);
      Sleepers.fetch_add(1);
      Wake.wait(guard, started);
      Sleepers.fetch_sub(1);
    }
    seen = Generation.load();
    if (Stopping.load()) return;
    Active.fetch_add(1);
    if (OpenJob.load() == seen) {
      try {
        CurrentJob(CurrentContext, member);
      } catch (...) {
        Finish(std::current_exception());
      }
    }
    Active.fetch_sub(1, std::memory_order_release);
  }
}
#endif

}  // namespace rux
