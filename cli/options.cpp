#include "options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "output_pattern.h"
#include <rux/version.h>

namespace rux_cli {
namespace {

int Reject(const std::string& message) {
  std::fprintf(stderr, "rux: %s\n", message.c_str());
  return kBadArguments;
}

}  // namespace

int ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{
      "Generates random networks grown by the evolving multi-local-world model.\n"
      "By default it prints their links, one 'i j' line per link (0-based, i < j), after a\n"
      "'#' header line per network. The final stream state goes to stderr as\n"
      "'state SEED RANDSTATE'. Exit status: 2 bad arguments, 3 out of memory, 4 write error.",
      "rux"};
  app.set_version_flag("--version", std::string("rux ") + rux::kVersion);
  std::string format = "edges";
  app.add_option("NetSize", o.NetSize, "nodes of the finished network")->required();
  app.add_option("NLWs", o.NLWs, "local worlds seeded at the start")->required();
  app.add_option("NpLW", o.NpLW, "nodes in each seeded world")->required();
  app.add_option("--count", o.Count, "networks generated one after another on one stream")
      ->check(CLI::Range(int64_t{1}, int64_t{INT32_MAX}));
  app.add_option("--seed", o.Seed, "initial Seed of the random stream (0 .. 2147483646)")
      ->check(CLI::Range(uint32_t{0}, uint32_t{2147483646}));
  app.add_option("--rand-state", o.RandState,
                 "initial state of the 15-bit source (any 32-bit unsigned value)");
  app.add_option("--format", format,
                 "edges (default): '#' line, then 'i j' lines; mtx: Matrix Market coordinate "
                 "pattern symmetric, 1-based, lower triangle; graphml: undirected GraphML with "
                 "each node's world")
      ->check(CLI::IsMember({"edges", "mtx", "graphml"}));
  app.add_option("--output", o.Output,
                 "write the networks to this file instead of stdout, through a temporary file "
                 "renamed when complete; %d in it stands for the network number (one file per "
                 "network, needed for mtx and graphml with --count above 1), %% for '%'");
  app.add_flag("--stats", o.Stats,
               "print a summary of each network on stdout (nodes, links, worlds, degrees, "
               "inter-world links, clustering, degree distribution); without --output the "
               "network itself is not printed");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "rux: %s\nRun 'rux --help' for usage.\n", e.what());
    return kBadArguments;
  }
  const std::string problem = rux::CheckArguments(o.NetSize, o.NLWs, o.NpLW);
  if (!problem.empty()) return Reject(problem);
  o.OutputFormat = *ParseFormat(format);

  if (app.count("--output") > 0) {
    const std::string patternProblem = CheckOutputPattern(o.Output);
    if (!patternProblem.empty()) return Reject(patternProblem);
  }
  const bool writesNetwork = !o.Output.empty() || !o.Stats;
  if (writesNetwork && o.Count > 1 && o.OutputFormat != Format::Edges && !HasNetworkNumber(o.Output))
    return Reject(std::string("--format ") + FormatName(o.OutputFormat) +
                  " holds one network per file: with --count above 1 give --output PATTERN "
                  "with %d for the network number");
  return -1;
}

}  // namespace rux_cli
