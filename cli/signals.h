// Signals of the command-line tool. SIGINT and SIGTERM ask the run to stop:
// the handler only records the signal, and the generator's stop query and the
// writers see it within a fraction of a second, so the run unwinds, removes
// its temporary files and exits with 128 + the signal number. A second one of
// them, and every other signal that would end the process, removes the
// temporary files in the handler and ends the process by that signal.
// SIGPIPE is ignored: a closed pipe is a write error like any other.
// A signal inherited as ignored (nohup, a background job) stays ignored.
#pragma once

#include <signal.h>

#include <string>

namespace rux_cli {

void InstallSignalHandlers();

// The signal that asked for a stop, 0 while none has.
int StopSignal();

// Throws rux::Interrupted once a stop has been asked for.
void ThrowIfStopRequested();

// Blocks every signal for its lifetime, so that a temporary file is created
// and registered, or renamed and released, without a handler in between.
class SignalBlock {
 public:
  SignalBlock();
  ~SignalBlock();
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t saved_;
};

// Registers a temporary file for removal by the signal handlers. Returns a
// slot for ReleaseTemporaryFile, or -1 when the path cannot be registered.
int GuardTemporaryFile(const std::string& path);
void ReleaseTemporaryFile(int slot);

}  // namespace rux_cli
