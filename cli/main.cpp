// Command-line front end: generates one or more networks on one continuing
// random stream and writes them, their summaries, or both.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>

#include "buffered_writer.h"
#include "formats.h"
#include "options.h"
#include "output_file.h"
#include "output_pattern.h"
#include "progress.h"
#include <rux/rux.h>
#include "signals.h"
#include "state_links.h"
#include <rux/statistics.h>

#include "stats_json.h"
#include "stats_report.h"
#include "write_error.h"

namespace {

using namespace rux_cli;

// A file being written and the buffer in front of it.
struct FileOutput {
  explicit FileOutput(const std::string& path) : file(path), writer(file.Descriptor(), path) {}
  void Finish() {
    writer.Flush();
    file.Commit();
  }
  OutputFile file;
  BufferedWriter writer;
};

// Where a run stands, for the report of a run that fails part-way.
struct RunPosition {
  int64_t Network = 0;  // the network being generated or written
  // The stream state from which the first network whose output is not yet
  // complete would be generated again: a rerun from here with the remaining
  // count makes what the failed run did not deliver.
  rux::StreamState Resume{};
};

void Run(const Options& o, ProgressDisplay& progress, BufferedWriter& stdoutWriter, RunPosition& at) {
  rux::SetStreamState({o.Seed, o.RandState});
  at.Resume = rux::GetStreamState();
  const bool filePerNetwork = !o.Output.empty() && HasNetworkNumber(o.Output);
  std::unique_ptr<FileOutput> sharedFile;
  if (!o.Output.empty() && !filePerNetwork)
    sharedFile = std::make_unique<FileOutput>(ExpandOutputPattern(o.Output, 0));
  BufferedWriter* networkOut = o.Stats ? nullptr : &stdoutWriter;
  if (sharedFile) networkOut = &sharedFile->writer;

  const auto NetSize = static_cast<int32_t>(o.NetSize);
  const auto NLWs = static_cast<int32_t>(o.NLWs);
  const auto NpLW = static_cast<int32_t>(o.NpLW);
  for (int64_t k = 1; k <= o.Count; ++k) {
    at.Network = k;
    ThrowIfStopRequested();
    // Opened before generating, so an unwritable folder shows before a long run.
    std::unique_ptr<FileOutput> file;
    if (filePerNetwork) {
      file = std::make_unique<FileOutput>(ExpandOutputPattern(o.Output, k));
      networkOut = &file->writer;
    }
    progress.BeginNetwork(k, o.Count, NetSize, NLWs * NpLW);
    const rux::StopQuery stopRequested = [] { return StopSignal() != 0; };
    rux::GenerateOptions options;
    options.Progress = progress.Observer();
    options.StopRequested = stopRequested;
    options.Threads = o.Threads;
    const rux::StreamState from = rux::GetStreamState();
    const rux_output::NetworkLabel label{k, o.Count, NLWs, NpLW};
    if (o.Stats) {
      const rux::Network net = rux::MakeNetwork(NetSize, NLWs, NpLW, options);
      progress.Clear();
      if (networkOut) o.OutputFormat->Write(*networkOut, net, label);
      if (file) file->Finish();
      const rux::NetworkStatistics stats = rux::ComputeStatistics(net, stopRequested);
      stdoutWriter.Text(o.StatsJson ? StatsJson(stats, label, from) : StatsReport(stats, label));
    } else {
      // Written straight from the generator's lists: no copy of the links.
      const rux::NetworkRows rows = rux::MakeNetworkRows(NetSize, NLWs, NpLW, options);
      progress.Clear();
      o.OutputFormat->Write(*networkOut, rux_output::StateLinks(rows), label);
      if (file) file->Finish();
    }
    // Each network reaches stdout before the next is generated: a closed pipe
    // stops the run at once, and the resume state below is true.
    stdoutWriter.Flush();
    if (!sharedFile) at.Resume = rux::GetStreamState();
  }
  if (sharedFile) sharedFile->Finish();
  at.Resume = rux::GetStreamState();
}

// Descriptors 0-2 that the caller left closed are opened on /dev/null, so
// that no file the run opens takes their place and receives other output.
// Standard output and error are opened read-only: a write to them fails as
// it would have on the closed descriptor.
void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

void PrintState(rux::StreamState state) { std::fprintf(stderr, "state %u %u\n", state.Seed, state.RandState); }

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  InstallSignalHandlers();
  Options options;
  const int status = ParseOptions(argc, argv, options);
  if (status >= 0) return status;

  ProgressDisplay progress(STDERR_FILENO, ProgressDisplay::ModeFor(::isatty(STDERR_FILENO) == 1, options.Progress));
  BufferedWriter stdoutWriter(STDOUT_FILENO, "standard output");
  RunPosition at;
  int exitStatus = 0;
  try {
    Run(options, progress, stdoutWriter, at);
    PrintState(at.Resume);
    return 0;
  } catch (const rux::Interrupted&) {
    progress.Clear();
    std::fprintf(stderr, "rux: interrupted\n");
    exitStatus = 128 + StopSignal();
  } catch (const WriteError& e) {
    progress.Clear();
    std::fprintf(stderr, "rux: %s\n", e.what());
    exitStatus = kWriteFailed;
  } catch (const std::invalid_argument& e) {  // settled by ParseOptions; kept for safety
    progress.Clear();
    std::fprintf(stderr, "rux: %s\n", e.what());
    exitStatus = kBadArguments;
  } catch (const rux::NetworkTooLarge& e) {  // refused before it grew
    progress.Clear();
    std::fprintf(stderr, "rux: out of memory at network %lld of %lld: %s\n", static_cast<long long>(at.Network),
                 static_cast<long long>(options.Count), e.what());
    exitStatus = kOutOfMemory;
  } catch (const std::bad_alloc&) {
    progress.Clear();
    std::fprintf(stderr, "rux: out of memory at network %lld of %lld\n", static_cast<long long>(at.Network),
                 static_cast<long long>(options.Count));
    exitStatus = kOutOfMemory;
  }
  PrintState(at.Resume);
  return exitStatus;
}
