#include "draws/random_stream.h"

#include <stdexcept>

#include "draws/seed_lanes.h"
#include "threads/worker_team.h"

namespace rux {
namespace {

constexpr uint32_t kModulus = kStreamModulus;

// The module-level stream, set to its load values when the library is loaded,
// and the lock that serves its users one at a time. Both are constant-
// initialised, so they are usable from any static initialiser.
StreamState ModuleStream = LoadStreamState;
#if RUX_HAS_THREADS
std::mutex ModuleStreamMutex;
void LockModuleStream() { ModuleStreamMutex.lock(); }
void UnlockModuleStream() { ModuleStreamMutex.unlock(); }
#else
// A runtime without std::mutex (MinGW's win32 thread model) starts no threads
// of its own; a flag still keeps two host threads apart.
std::atomic_flag ModuleStreamBusy = ATOMIC_FLAG_INIT;
void LockModuleStream() {
  while (ModuleStreamBusy.test_and_set(std::memory_order_acquire)) SpinPause();
}
void UnlockModuleStream() { ModuleStreamBusy.clear(std::memory_order_release); }
#endif
// Set while this thread holds the lock: taking it again from the same thread
// (from a Progress or StopRequested callback) would wait for ever.
thread_local bool HoldsModuleStream = false;

}  // namespace

ModuleStreamLock::ModuleStreamLock() {
  if (HoldsModuleStream)
    throw std::logic_error("rux: the module-level stream is already held by this thread's call");
  LockModuleStream();
  HoldsModuleStream = true;
}

ModuleStreamLock::~ModuleStreamLock() {
  HoldsModuleStream = false;
  UnlockModuleStream();
}

StreamState ModuleStreamLock::State() const { return ModuleStream; }

void ModuleStreamLock::SetState(StreamState state) {
  const std::string problem = CheckStreamState(state);
  if (!problem.empty()) throw std::invalid_argument(problem);
  ModuleStream = state;
}

uint32_t SeedFactor(uint64_t k) {
  uint32_t result = 1, power = 48271u;
  for (; k != 0; k >>= 1, power = MulMod(power, power))
    if (k & 1) result = MulMod(result, power);
  return result;
}

namespace {

struct RandJumps {
  RandJump Power[32];  // 2^i steps
  constexpr RandJumps() : Power() {
    for (int i = 0; i < 32; ++i) Power[i] = RandJumpFor(uint64_t{1} << i);
  }
};
constexpr RandJumps kRandJumps;

}  // namespace

uint32_t RandDistance(uint32_t from, uint32_t to) {
  uint32_t steps = 0;
  for (int i = 0; i < 32; ++i)
    if (((from ^ to) >> i) & 1u) {
      from = kRandJumps.Power[i].Apply(from);
      steps |= 1u << i;
    }
  return steps;
}

void FillSeeds(StreamState& stream, uint32_t* seeds, int count) {
  FillSeedsWith(AvailableSeedLanes(), stream, seeds, count);
}

std::string CheckStreamState(StreamState state) {
  // A larger Seed would break the bounds of the step.
  if (state.Seed > kModulus - 1) return "Seed must lie in 0 .. 2147483646";
  return {};
}

StreamState GetStreamState() { return ModuleStreamLock().State(); }

void SetStreamState(StreamState state) { ModuleStreamLock().SetState(state); }

}  // namespace rux
