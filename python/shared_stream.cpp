#include "shared_stream.h"

#include <pthread.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace ruxpy {
namespace {

// How often a waiting call looks whether the stream is free, and how often it
// runs the signal handlers meanwhile.
constexpr std::chrono::microseconds kPollInterval{500};
constexpr std::chrono::milliseconds kSignalInterval{20};

// Counts the forks: 1 in the process that imported the module, one more in
// every child. The thread that forks is the only one a child has.
std::atomic<uint64_t> ForkGeneration{1};
std::atomic<std::thread::id> ForkingThread{};

void CountFork() {
  ForkGeneration.fetch_add(1);
  ForkingThread = std::this_thread::get_id();
}

const bool kForkHandlerInstalled = pthread_atfork(nullptr, nullptr, CountFork) == 0;

}  // namespace

void SharedStream::ThrowIfHeldByThisThread() const {
  if (holder_.load() == std::this_thread::get_id())
    throw std::runtime_error("this stream is in use by a call that this thread is making");
}

bool SharedStream::TryTake() {
  const uint64_t now = ForkGeneration.load();
  uint64_t seen = 0;
  if (takenIn_.compare_exchange_strong(seen, now)) {
    holder_ = std::this_thread::get_id();
    return true;
  }
  // Taken in a parent process by a thread that the child lacks (the forking
  // thread itself, the only one the child kept, still holds it).
  if (seen != now && holder_.load() != ForkingThread.load() && takenIn_.compare_exchange_strong(seen, now)) {
    holder_ = std::this_thread::get_id();
    return true;
  }
  return false;
}

void SharedStream::Take() {
  (void)kForkHandlerInstalled;
  while (!TryTake()) {
    {
      GilReleased unlocked;
      const auto until = std::chrono::steady_clock::now() + kSignalInterval;
      bool taken = false;
      while (!(taken = TryTake()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kPollInterval);
      if (taken) return;
    }
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }
}

void SharedStream::Give() {
  holder_ = std::thread::id();
  takenIn_.store(0);
}

rux::StreamState SharedStream::State() {
  rux::StreamState copy{};
  WithState([&](rux::StreamState& state) { copy = state; });
  return copy;
}

void SharedStream::SetState(rux::StreamState state) {
  const std::string problem = rux::CheckStreamState(state);
  if (!problem.empty()) throw std::invalid_argument(problem);
  WithState([&](rux::StreamState& current) { current = state; });
}

SharedStream& ModuleStream() {
  // Never destroyed: a daemon thread may still hold it while the interpreter exits.
  static SharedStream* stream = new SharedStream(rux::LoadStreamState);
  return *stream;
}

}  // namespace ruxpy
