#include "threads/worker_team.h"

#include <chrono>
#include <new>
#include <system_error>

#include "tuning.h"

namespace rux {

WorkerTeam::WorkerTeam(int size, StartWorker start, IdleWork idle, void* idleContext)
    : idle_(idle), idleContext_(idleContext) {
#if RUX_HAS_THREADS
  if (start == nullptr) start = &WorkerTeam::StartThread;
  const int workers = size > 1 ? size - 1 : 0;
  try {
    threads_.reserve(static_cast<size_t>(workers));
  } catch (const std::bad_alloc&) {
    return;  // no room even for the list: the caller works alone
  }
  for (int worker = 1; worker <= workers; ++worker)
    if (!start(*this, worker)) break;  // no more threads to be had: work with those started
#else
  (void)size, (void)start;
#endif
}

#if RUX_HAS_THREADS
bool WorkerTeam::StartThread(WorkerTeam& team, int worker) {
#if RUX_WORKER_PTHREADS
  // Each thread takes its worker number from the team: the numbers of the
  // threads started are 1 .. Size() - 1, whatever order they run in.
  (void)worker;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  size_t bytes = kWorkerStackBytes;
#ifdef PTHREAD_STACK_MIN
  if (bytes < static_cast<size_t>(PTHREAD_STACK_MIN)) bytes = static_cast<size_t>(PTHREAD_STACK_MIN);
#endif
  auto entry = [](void* context) -> void* {
    WorkerTeam& self = *static_cast<WorkerTeam*>(context);
    self.WorkerLoop(self.workersStarted_.fetch_add(1) + 1);
    return nullptr;
  };
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                       pthread_create(&thread, &attributes, entry, &team) == 0;
  pthread_attr_destroy(&attributes);
  if (started) team.threads_.push_back(thread);  // reserved: cannot throw
  return started;
#else
  try {
    team.threads_.emplace_back([&team, worker] { team.WorkerLoop(worker); });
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
    std::lock_guard<std::mutex> guard(lock_);
    stopping_.store(true);
    generation_.store(generation_.load() + 1);
  }
  wake_.notify_all();
#if RUX_WORKER_PTHREADS
  for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
#else
  for (std::thread& thread : threads_) thread.join();
#endif
#endif
}

void WorkerTeam::Finish(std::exception_ptr error) {
  if (!error) return;
  cancelFlag_.store(true);
#if RUX_HAS_THREADS
  std::lock_guard<std::mutex> guard(lock_);
#endif
  if (!firstError_) firstError_ = error;
}

void WorkerTeam::Run(Job job, void* context) {
  currentJob_ = job;
  currentContext_ = context;
  cancelFlag_.store(false);
  firstError_ = nullptr;
  const uint64_t generation = generation_.load() + 1;
  openJob_.store(generation);
  // Seen by a worker that is about to sleep, or the worker sees the new
  // generation_ (both orders are sequentially consistent).
  generation_.store(generation);
#if RUX_HAS_THREADS
  if (sleepers_.load() > 0) {
    std::lock_guard<std::mutex> guard(lock_);
    wake_.notify_all();
  }
#endif
  try {
    job(context, 0);
  } catch (...) {
    Finish(std::current_exception());
  }
  // A worker counts itself in before it looks whether the job is still
  // open, so after the close every worker is counted or stays out.
  openJob_.store(0);
  SpinUntil([&] { return active_.load(std::memory_order_acquire) == 0; });
  if (firstError_) std::rethrow_exception(firstError_);
}

#if RUX_HAS_THREADS
void WorkerTeam::WorkerLoop(int worker) {
  uint64_t seen = 0;
  for (;;) {
    auto started = [&] { return generation_.load() != seen; };
    auto idleSince = std::chrono::steady_clock::now();
    for (uint32_t spins = 0; !started(); ++spins) {
      // Idle work first, asked again every few pauses once there was none.
      if (idle_ != nullptr && spins % 64 == 0 && idle_(idleContext_)) {
        spins = ~0u;  // at once again
        idleSince = std::chrono::steady_clock::now();
        continue;
      }
      SpinPause();
      if (spins % 1024 != 1023) continue;
      if (std::chrono::steady_clock::now() - idleSince < kSpinBeforeSleep) {
        std::this_thread::yield();
        continue;
      }
      std::unique_lock<std::mutex> guard(lock_);
      sleepers_.fetch_add(1);
      wake_.wait(guard, started);
      sleepers_.fetch_sub(1);
    }
    seen = generation_.load();
    if (stopping_.load()) return;
    active_.fetch_add(1);
    if (openJob_.load() == seen) {
      try {
        currentJob_(currentContext_, worker);
      } catch (...) {
        Finish(std::current_exception());
      }
    }
    active_.fetch_sub(1, std::memory_order_release);
  }
}
#endif

}  // namespace rux
