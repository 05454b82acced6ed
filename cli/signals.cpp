#include "signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include <rux/rux.h>

namespace rux_cli {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

// Temporary files still open. Fixed storage: a handler may not allocate.
constexpr int kGuardSlots = 4;
constexpr size_t kGuardPathMax = 4096;
char guardedPaths[kGuardSlots][kGuardPathMax];
volatile std::sig_atomic_t guardInUse[kGuardSlots];

// Signals whose default action ends the process. The faults (SIGSEGV and
// the like) are left to their handlers: a sanitizer reports through them.
const int kTerminating[] = {SIGHUP,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                            SIGPROF, SIGXCPU,   SIGXFSZ, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
                            SIGSTKFLT,
#endif
                            SIGABRT};

// Async-signal-safe: unlink, sigaction and raise only.
void RemoveTemporaryFilesAndDie(int signal) {
  for (int slot = 0; slot < kGuardSlots; ++slot)
    if (guardInUse[slot]) ::unlink(guardedPaths[slot]);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  // Pending while this handler runs; delivered, now with the default action,
  // when it returns.
  raise(signal);
}

extern "C" void OnStopSignal(int signal) {
  if (stopSignal != 0) {
    RemoveTemporaryFilesAndDie(signal);
    return;
  }
  stopSignal = signal;
}

extern "C" void OnTerminatingSignal(int signal) { RemoveTemporaryFilesAndDie(signal); }

void Handle(int signal, void (*handler)(int), bool keepIgnored) {
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0) return;
  if (keepIgnored && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a full pipe or an open waiting for a
  // FIFO's reader returns EINTR, and the stop is seen at once.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
  Handle(SIGINT, OnStopSignal, true);
  Handle(SIGTERM, OnStopSignal, true);
  for (int signal : kTerminating) Handle(signal, OnTerminatingSignal, true);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) Handle(signal, OnTerminatingSignal, true);
  Handle(SIGPIPE, SIG_IGN, false);
}

int StopSignal() { return stopSignal; }

void ThrowIfStopRequested() {
  if (stopSignal != 0) throw rux::Interrupted();
}

SignalBlock::SignalBlock() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &saved_);
}

SignalBlock::~SignalBlock() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

int GuardTemporaryFile(const std::string& path) {
  if (path.size() >= kGuardPathMax) return -1;
  for (int slot = 0; slot < kGuardSlots; ++slot) {
    if (guardInUse[slot]) continue;
    std::memcpy(guardedPaths[slot], path.c_str(), path.size() + 1);
    // The path is complete before a handler can see the slot in use.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    guardInUse[slot] = 1;
    return slot;
  }
  return -1;
}

void ReleaseTemporaryFile(int slot) {
  if (slot >= 0) guardInUse[slot] = 0;
}

}  // namespace rux_cli
