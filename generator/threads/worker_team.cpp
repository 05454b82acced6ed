#include "threads/worker_team.h"

#include <chrono>
#include <new>
#include <system_error>

#include "tuning.h"

namespace rux {

WorkerTeam::WorkerTeam(int size, StartWorker start) {
#if RUX_HAS_THREADS
  if (start == nullptr) start = &WorkerTeam::StartThread;
  const int workers = size > 1 ? size - 1 : 0;
  try {
    Threads.reserve(static_cast<size_t>(workers));
  } catch (const std::bad_alloc&) {
    return;  // no room even for the list: the caller works alone
  }
  for (int member = 1; member <= workers; ++member)
    if (!start(*this, member)) break;  // no more threads to be had: work with those started
#else
  (void)size, (void)start;
#endif
}

#if RUX_HAS_THREADS
bool WorkerTeam::StartThread(WorkerTeam& team, int member) {
#if RUX_WORKER_PTHREADS
  // Each thread takes its member number from the team: the numbers of the
  // threads started are 1 .. Size() - 1, whatever order they run in.
  (void)member;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  size_t bytes = kWorkerStackBytes;
#ifdef PTHREAD_STACK_MIN
  if (bytes < static_cast<size_t>(PTHREAD_STACK_MIN)) bytes = static_cast<size_t>(PTHREAD_STACK_MIN);
#endif
  auto entry = [](void* context) -> void* {
    WorkerTeam& self = *static_cast<WorkerTeam*>(context);
    self.WorkerLoop(self.MembersStarted.fetch_add(1) + 1);
    return nullptr;
  };
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                       pthread_create(&thread, &attributes, entry, &team) == 0;
  pthread_attr_destroy(&attributes);
  if (started) team.Threads.push_back(thread);  // reserved: cannot throw
  return started;
#else
  try {
    team.Threads.emplace_back([&team, member] { team.WorkerLoop(member); });
    return true;
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
#endif
}
#endif

WorkerTeam::~WorkerTeam() {
#if RUX_HAS_THREADS
  {
    std::lock_guard<std::mutex> guard(Lock);
    Stopping.store(true);
    Generation.store(Generation.load() + 1);
  }
  Wake.notify_all();
#if RUX_WORKER_PTHREADS
  for (const pthread_t thread : Threads) pthread_join(thread, nullptr);
#else
  for (std::thread& thread : Threads) thread.join();
#endif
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
