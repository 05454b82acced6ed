// Command-line front end: generates one or more networks on one continuing
// random stream and writes them, their summaries, or both.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

#include "buffered_writer.h"
#include "formats.h"
#include "options.h"
#include "output_file.h"
#include "output_pattern.h"
#include "progress.h"
#include <rux/rux.h>
#include "stats.h"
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

int Run(const Options& o, ProgressDisplay& progress, BufferedWriter& stdoutWriter) {
  const bool filePerNetwork = !o.Output.empty() && HasNetworkNumber(o.Output);
  std::unique_ptr<FileOutput> sharedFile;
  if (!o.Output.empty() && !filePerNetwork) sharedFile = std::make_unique<FileOutput>(o.Output);
  BufferedWriter* networkOut = o.Stats ? nullptr : &stdoutWriter;
  if (sharedFile) networkOut = &sharedFile->writer;

  rux::SetStreamState({o.Seed, o.RandState});
  const auto NetSize = static_cast<int32_t>(o.NetSize);
  const auto NLWs = static_cast<int32_t>(o.NLWs);
  const auto NpLW = static_cast<int32_t>(o.NpLW);
  for (int64_t k = 1; k <= o.Count; ++k) {
    // Opened before generating, so an unwritable folder shows before a long run.
    std::unique_ptr<FileOutput> file;
    if (filePerNetwork) {
      file = std::make_unique<FileOutput>(ExpandOutputPattern(o.Output, k));
      networkOut = &file->writer;
    }
    progress.BeginNetwork(k, o.Count, NetSize, NLWs * NpLW);
    rux::Network net;
    try {
      rux::GenerateOptions options;
      options.Progress = progress.Observer();
      net = rux::GenerateNetworkLinks(NetSize, NLWs, NpLW, options);
    } catch (const std::bad_alloc&) {
      progress.Clear();
      stdoutWriter.Flush();
      std::fprintf(stderr, "rux: out of memory while generating network %lld of %lld\n",
                   static_cast<long long>(k), static_cast<long long>(o.Count));
      return kOutOfMemory;
    }
    progress.Clear();
    const NetworkLabel label{k, o.Count, NLWs, NpLW};
    if (networkOut) WriteNetwork(*networkOut, net, o.OutputFormat, label);
    if (file) file->Finish();
    if (o.Stats) stdoutWriter.Text(StatsReport(ComputeStats(net), label));
  }
  stdoutWriter.Flush();
  if (sharedFile) sharedFile->Finish();
  const rux::StreamState state = rux::GetStreamState();
  std::fprintf(stderr, "state %u %u\n", state.Seed, state.RandState);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int status = ParseOptions(argc, argv, options);
  if (status >= 0) return status;

  ProgressDisplay progress(STDERR_FILENO, ::isatty(STDERR_FILENO) == 1);
  BufferedWriter stdoutWriter(STDOUT_FILENO, "standard output");
  try {
    return Run(options, progress, stdoutWriter);
  } catch (const WriteError& e) {
    progress.Clear();
    std::fprintf(stderr, "rux: %s\n", e.what());
    return kWriteFailed;
  } catch (const std::bad_alloc&) {
    progress.Clear();
    std::fprintf(stderr, "rux: out of memory while writing the output\n");
    return kOutOfMemory;
  }
}
