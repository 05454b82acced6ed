// The command line of the tool: what to generate and where to put it.
#pragma once

#include <cstdint>
#include <string>

#include "formats.h"
#include <rux/rux.h>

namespace rux_cli {

constexpr int kBadArguments = 2;
constexpr int kOutOfMemory = 3;
constexpr int kWriteFailed = 4;

struct Options {
  int64_t NetSize = 0;
  int64_t NLWs = 0;
  int64_t NpLW = 0;
  int64_t Count = 1;
  uint32_t Seed = rux::LoadStreamState.Seed;
  uint32_t RandState = rux::LoadStreamState.RandState;
  const rux_output::Format* OutputFormat = &rux_output::FormatTable().front();
  std::string Output;  // file name pattern; empty: standard output
  bool Stats = false;
  bool StatsJson = false;  // --stats-format json: one JSON line per network
  int Threads = 0;  // after ParseOptions, the count the runs use (see ResolveThreadCount)
  bool Progress = false;  // progress lines on stderr also when it is not a terminal
};

// Fills options from the command line. Returns -1 when the run goes on,
// otherwise the exit status (0 after --help, kBadArguments after a message).
int ParseOptions(int argc, char** argv, Options& options);

}  // namespace rux_cli
