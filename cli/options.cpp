/*
 * Turns argv into a checked Options in two passes: CLI11 collects the numbers as plain text, then
 * ParseDecimal converts them within the limits of each argument. The network arguments, thread
 * count, format and output pattern are settled after that, in an order that matters because later
 * checks read values stored by earlier ones. A refused value leaves through Reject as one line on
 * stderr and the status kBadArguments.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include "decimal.h"
#include "output_pattern.h"
#include <rux/threads.h>
#include <rux/version.h>

namespace rux_cli {
namespace {

int Reject(const std::string& message) {
  std::fprintf(stderr, "rux: %s\n", message.c_str());
  return kBadArguments;
}

// A number as typed on the command line, read once parsing is done.
struct NumberArgument {
  // Must match the name given to add_option: app.count looks the option up by it and throws for a
  // name it does not know.
  const char* Name;
  std::string Text;
  int64_t Min, Max;
};

}  // namespace

// Some options are bound straight to o, so after a return other than -1 it may be partly filled
// and must not be used.
int ParseOptions(int argc, char** argv, Options& o) {
  CLI::App app{
      "Generates random networks grown by the evolving multi-local-world model.\n"
      "By default it prints their links, one 'i j' line per link (0-based, i < j), after a\n"
      "'#' header line per network. The last line on stderr is 'state SEED RANDSTATE': the\n"
      "state after the last network, or after a failure the state that makes the first network\n"
      "not delivered. Numbers are decimal. Exit status: 2 bad arguments, 3 out of memory,\n"
      "4 write error, 130 SIGINT, 143 SIGTERM.",
      "rux"};
  app.set_version_flag("--version", std::string("rux ") + rux::kVersion);
  std::string format = "edges";
  // The three network arguments take the full 64-bit range here; their real limits are left to
  // CheckArguments, which sees them together.
  NumberArgument netSize{"NetSize", "", INT64_MIN, INT64_MAX};
  NumberArgument nlws{"NLWs", "", INT64_MIN, INT64_MAX};
  NumberArgument nplw{"NpLW", "", INT64_MIN, INT64_MAX};
  NumberArgument count{"--count", "", 1, INT32_MAX};
  NumberArgument seed{"--seed", "", 0, 2147483646};
  NumberArgument randState{"--rand-state", "", 0, UINT32_MAX};
  std::string threadsText;
  app.add_option("NetSize", netSize.Text, "nodes of the finished network")->required()->type_name("INT");
  app.add_option("NLWs", nlws.Text, "local worlds seeded at the start")->required()->type_name("INT");
  app.add_option("NpLW", nplw.Text, "nodes in each seeded world")->required()->type_name("INT");
  app.add_option("--count", count.Text, "networks generated one after another on one stream")
      ->type_name("INT");
  app.add_option("--seed", seed.Text, "initial Seed of the random stream (0 .. 2147483646)")
      ->type_name("INT");
  app.add_option("--rand-state", randState.Text,
                 "initial state of the 15-bit source (any 32-bit unsigned value)")
      ->type_name("INT");
  app.add_option("--threads", threadsText,
                 "threads for the long searches (0 .. 256; default 0: the environment variable "
                 "RUX_THREADS, else the threads of one shared cache, at most 8); the networks are the same "
                 "for every number")
      ->type_name("INT");
  // The --format names and help, and the formats that need a file per network, from the table.
  std::vector<std::string> formatNames, ownFile;
  std::string formatHelp;
  // The first entry is labelled as the default, so it has to stay the one that format is
  // initialised to above.
  for (const rux_output::Format& f : rux_output::FormatTable()) {
    formatNames.emplace_back(f.Name);
    if (!f.SharesFile) ownFile.emplace_back(f.Name);
    if (!formatHelp.empty()) formatHelp += "; ";
    formatHelp += std::string(f.Name) + (formatNames.size() == 1 ? " (default): " : ": ") + std::string(f.Description);
  }
  std::string ownFileNames;  // "mtx, graphml and plain"
  // Three names give "a, b and c": no separator at i = 0, ", " at i = 1, and " and " at i = 2,
  // where i + 1 equals the size. Two names give "a and b".
  for (size_t i = 0; i < ownFile.size(); ++i)
    ownFileNames += (i == 0 ? "" : i + 1 == ownFile.size() ? " and " : ", ") + ownFile[i];
  // An unknown name fails in app.parse, so FindFormat below is only asked for names from the
  // table.
  app.add_option("--format", format, formatHelp)->check(CLI::IsMember(formatNames));
  app.add_option("--output", o.Output,
                 "write the networks to this file instead of stdout, through a temporary file "
                 "renamed when complete; %d in it stands for the network number (one file per "
                 "network, needed for " + ownFileNames + " with --count above 1), %% for '%'");
  app.add_flag("--stats", o.Stats,
               "print a summary of each network on stdout (nodes, links, worlds, degrees, "
               "components, inter-world links, clustering, assortativity, world sizes and "
               "modularity, degree distribution); without --output the network itself is not "
               "printed");
  app.add_flag("--progress", o.Progress,
               "progress on stderr also when it is not a terminal (a batch log): a line with the "
               "nodes grown and the rate every ten seconds, from about a second into the run; on a "
               "terminal progress is always shown, in place");
  std::string statsFormat = "text";
  app.add_option("--stats-format", statsFormat,
                 "text (default): the summary for reading; json: one JSON object per network and "
                 "line, with every figure and the exact degree distribution; implies --stats")
      ->check(CLI::IsMember({"text", "json"}));
  // Help and version requests are ParseError subclasses in CLI11, so they are caught first;
  // otherwise --help would end as a bad argument.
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
  // Every number is decimal, whatever CLI11 would make of "010" or "0x10".
  int64_t countValue = o.Count, seedValue = o.Seed, randStateValue = o.RandState;
  // Seed and RandState are 32 bits wide in Options, so they are parsed into 64-bit locals and
  // range-checked before being narrowed. The first bad entry in this order is the one reported.
  const std::pair<NumberArgument*, int64_t*> numbers[] = {
      {&netSize, &o.NetSize}, {&nlws, &o.NLWs},    {&nplw, &o.NpLW},
      {&count, &countValue},  {&seed, &seedValue}, {&randState, &randStateValue}};
  for (const auto& [argument, value] : numbers) {
    // An option not given keeps its default from o; its empty Text must not reach ParseDecimal.
    if (app.count(argument->Name) == 0) continue;
    const std::string numberProblem =
        ParseDecimal(argument->Name, argument->Text, argument->Min, argument->Max, *value);
    if (!numberProblem.empty()) return Reject(numberProblem);
  }
  o.Count = countValue;
  // Neither cast loses anything: the limits above keep both values within 0 .. UINT32_MAX.
  o.Seed = static_cast<uint32_t>(seedValue);
  o.RandState = static_cast<uint32_t>(randStateValue);
  const std::string problem = rux::CheckArguments(o.NetSize, o.NLWs, o.NpLW);
  if (!problem.empty()) return Reject(problem);
  // The thread count by the rule every front end shares, and RUX_THREADS
  // without --threads, are settled here, before any output is opened.
  if (app.count("--threads") > 0) {
    const std::string threadsProblem = rux::ParseThreadCount("--threads", threadsText, o.Threads);
    if (!threadsProblem.empty()) return Reject(threadsProblem);
  }
  try {
    // main calls ParseOptions outside its try block, so the exception has to become an exit status
    // here.
    o.Threads = rux::ResolveThreadCount(o.Threads);
  } catch (const std::invalid_argument& e) {
    return Reject(e.what());
  }
  o.OutputFormat = rux_output::FindFormat(format);
  // Even "--stats-format text" turns the summary on. This has to precede writesNetwork, which
  // reads o.Stats.
  if (app.count("--stats-format") > 0) o.Stats = true;
  o.StatsJson = statsFormat == "json";

  // Tests for the option, not for a non-empty name, so an explicitly empty name is refused and not
  // taken for standard output.
  if (app.count("--output") > 0) {
    const std::string patternProblem = CheckOutputPattern(o.Output);
    if (!patternProblem.empty()) return Reject(patternProblem);
  }
  // With --stats and no --output only summaries are printed, so --count 5 is then fine even for a
  // format that needs a file per network.
  const bool writesNetwork = !o.Output.empty() || !o.Stats;
  // HasNetworkNumber is false for an empty name, so this also refuses several such networks on
  // standard output.
  if (writesNetwork && o.Count > 1 && !o.OutputFormat->SharesFile && !HasNetworkNumber(o.Output))
    return Reject("--format " + std::string(o.OutputFormat->Name) +
                  " holds one network per file: with --count above 1 give --output PATTERN "
                  "with %d for the network number");
  return -1;
}

}  // namespace rux_cli
