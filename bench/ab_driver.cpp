// Two builds of the generator in one process, alternated call by call, so
// that the host's slow and fast phases fall on both alike:
//   rux_ab [options] PLUGIN_A PLUGIN_B N,NLWs,NpLW ...
// Each plugin (rux_ab_plugin.so, see ab_plugin.h) is copied to a file of its
// own before it is loaded, so that even the same file given twice is loaded
// as two copies, each with its own module-level stream. Per shape the two
// run ROUNDS rounds in the order A B, B A, A B, ... after one warm-up call
// each; every call starts from the same stream state and must give the same
// links, worlds and final state in both builds and in every round, or the
// run stops with exit status 1. Printed per shape, in wall time and in the
// calling thread's CPU time: the medians of A and B, the median of the
// rounds' ratios B/A and their spread (min, quartiles, max), in how many
// rounds B was the faster, and the ratio of the two builds' best calls
// (other processes only ever slow a call down).
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ab_plugin.h"

namespace {

// Reads the options and shapes, loads both plugins, then takes one shape after another and calls
// the two sides in turn through plain function pointers. The run step in main times a call, checks
// its result against that side's first one and the two first ones against each other, and stores
// the times of measured rounds. Entry i of wall[0] and of wall[1] thus come from the same round,
// which PrintRow relies on when it divides them. Failed loads and calls leave through Fail with
// status 2, differing networks through exit status 1.
const char* const kUsage =
    "usage: rux_ab [options] PLUGIN_A PLUGIN_B N,NLWs,NpLW ...\n"
    "  -r, --rounds R       rounds per shape, each one call of A and one of B (default 7)\n"
    "  -w, --warmup W       unmeasured calls of each before the rounds (default 1)\n"
    "  -t, --threads T      the calls' thread count (default 1)\n"
    "      --rows           time MakeNetworkRows instead of MakeNetwork\n"
    "      --calls          print every measured call's times too, with its user and\n"
    "                       system time and page faults\n"
    "      --stream S,R     the stream state every call starts from (default 10000000,1)\n"
    "      --stream-b S,R   B starts from this state instead: its networks then differ\n"
    "                       from A's, which the run must report (exit status 1)\n"
    "Exit status: 0 when both builds gave the same networks, 1 when they did not,\n"
    "2 for a usage error, a plugin that cannot be loaded or a failed call.\n";

// The function pointers lead into the library behind Handle, which stays open until the process
// ends, so they remain callable throughout. Load either fills all of them or ends the process, so
// a Plugin it returns has no null entry.
struct Plugin {
  std::string Path;
  void* Handle = nullptr;
  RuxAbGenerate Generate = nullptr;
  RuxAbLabel Label = nullptr;
  RuxAbGetModuleStream GetModuleStream = nullptr;
  RuxAbSetModuleStream SetModuleStream = nullptr;
};

// Does not return, so callers need no branch after a failure: once the check on open has passed,
// PrivateCopy can use the descriptor straight away.
[[noreturn]] void Fail(int status, const std::string& message) {
  std::fprintf(stderr, "rux_ab: %s\n", message.c_str());
  std::exit(status);
}

// Copies path to a fresh file, since the loader hands out the same copy
// again for a file it has loaded already.
std::string PrivateCopy(const std::string& path) {
  const int in = open(path.c_str(), O_RDONLY);
  if (in < 0) Fail(2, "cannot open " + path + ": " + std::strerror(errno));
  const char* tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/rux_ab.XXXXXX";
  // mkstemp writes the name it picks over the six X's in place, so it needs a writable buffer with
  // its own terminating null.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int out = mkstemp(buffer.data());
  if (out < 0) Fail(2, "cannot create a copy of " + path + " in " + name + ": " + std::strerror(errno));
  name = buffer.data();
  char block[1 << 16];
  for (;;) {
    const ssize_t got = read(in, block, sizeof block);
    if (got < 0) Fail(2, "cannot read " + path + ": " + std::strerror(errno));
    if (got == 0) break;
    // A short write ends the run just like a failed one, so a truncated library does not reach the
    // loader.
    if (write(out, block, static_cast<size_t>(got)) != got) Fail(2, "cannot write " + name);
  }
  close(in);
  close(out);
  return name;
}

// Looks the name up through this plugin's own handle, so the same name yields A's function for A
// and B's for B. Function must match the C signature in ab_plugin.h, since the cast checks
// nothing.
template <typename Function>
Function Symbol(const Plugin& plugin, const char* name) {
  void* address = dlsym(plugin.Handle, name);
  if (!address) Fail(2, plugin.Path + " has no " + name + ": not an A/B plugin");
  return reinterpret_cast<Function>(address);
}

Plugin Load(const std::string& path) {
  Plugin plugin;
  plugin.Path = path;
  const std::string copy = PrivateCopy(path);
  // RTLD_NOW resolves the functions the library needs here, so a missing one fails the load
  // instead of a call in the middle of a measurement. RTLD_LOCAL keeps this copy's symbols from
  // serving libraries loaded later, such as the other plugin.
  plugin.Handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The text is copied before any further loader call can replace the message that dlerror points
  // to.
  const std::string error = plugin.Handle ? "" : dlerror();
  // A loaded library stays mapped without its name, so the copy can go at once, and it goes after
  // a failed load too.
  unlink(copy.c_str());
  if (!plugin.Handle) Fail(2, "cannot load " + path + ": " + error);
  // The version is checked before the other entries are looked up and before a struct is passed,
  // because a plugin built with another struct layout would misread the call or write its result
  // to the wrong places.
  const int version = Symbol<RuxAbInterface>(plugin, "rux_ab_interface")();
  if (version != RUX_AB_INTERFACE)
    Fail(2, path + " is a plugin of interface " + std::to_string(version) + ", this driver takes " +
                std::to_string(RUX_AB_INTERFACE) + ": rebuild it");
  plugin.Generate = Symbol<RuxAbGenerate>(plugin, "rux_ab_generate");
  plugin.Label = Symbol<RuxAbLabel>(plugin, "rux_ab_label");
  plugin.GetModuleStream = Symbol<RuxAbGetModuleStream>(plugin, "rux_ab_get_module_stream");
  plugin.SetModuleStream = Symbol<RuxAbSetModuleStream>(plugin, "rux_ab_set_module_stream");
  return plugin;
}

// Two copies that shared the generator's code or data (a symbol of one bound
// to the other's) would not be two builds: each must have its own entry and
// its own module-level stream.
void CheckSeparate(const Plugin& a, const Plugin& b) {
  if (a.Generate == b.Generate) Fail(2, "A and B are the same loaded copy");
  // The original streams are kept so that the probe below leaves both copies as it found them.
  uint32_t seedA = 0, randA = 0, seedB = 0, randB = 0;
  a.GetModuleStream(&seedA, &randA);
  b.GetModuleStream(&seedB, &randB);
  // Both streams are set before either is read back. If the copies shared one stream, B's values
  // would overwrite A's, and reading A would give 54321,876 instead of 12345,678.
  if (a.SetModuleStream(12345u, 678u) != 0 || b.SetModuleStream(54321u, 876u) != 0)
    Fail(2, "cannot set the module-level streams");
  uint32_t seed = 0, rand = 0;
  a.GetModuleStream(&seed, &rand);
  if (seed != 12345u || rand != 678u) Fail(2, "A's module-level stream is B's: the two copies share their state");
  b.GetModuleStream(&seed, &rand);
  if (seed != 54321u || rand != 876u) Fail(2, "B's module-level stream is A's: the two copies share their state");
  a.SetModuleStream(seedA, randA);
  b.SetModuleStream(seedB, randB);
}

struct Shape {
  int64_t NetSize, NLWs, NpLW;
  std::string Text;
};

// Reads exactly count decimal integers separated by single commas, so "1000,10,5" passes for 3
// while "1000,10" and "1000,10,5x" fail. On failure, values may already be partly overwritten.
// Signs and ranges are left to the caller.
bool ParseTriple(const std::string& text, int64_t* values, int count) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    // strtoll reports overflow only through errno and does not clear it on success, so an old
    // error would otherwise reject a good number.
    errno = 0;
    values[i] = std::strtoll(p, &end, 10);
    if (end == p || errno != 0) return false;
    p = end;
    if (i + 1 < count) {
      if (*p != ',') return false;
      ++p;
    }
  }
  return *p == '\0';
}

// Parses into 64-bit values first, so that negative or too large numbers are seen before the cast
// to 32 bits could wrap them. Seed and rand are written only when both numbers fit.
bool ParseStream(const std::string& text, uint32_t* seed, uint32_t* rand) {
  int64_t values[2];
  if (!ParseTriple(text, values, 2) || values[0] < 0 || values[1] < 0 || values[0] > UINT32_MAX ||
      values[1] > UINT32_MAX)
    return false;
  *seed = static_cast<uint32_t>(values[0]);
  *rand = static_cast<uint32_t>(values[1]);
  return true;
}

// Takes its own copy to sort, so the caller's vector keeps its round order. Values must not be
// empty; main ensures that by requiring at least one round.
double Quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  // The position falls between two sorted values and is interpolated: with 7 values and q = 0.25
  // it is 1.5, halfway between the second and third smallest. At q = 1, high is held at the last
  // index.
  const double at = q * static_cast<double>(values.size() - 1);
  const size_t low = static_cast<size_t>(at);
  const size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (at - static_cast<double>(low)) * (values[high] - values[low]);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// Compares what the generator produced and leaves out the times, which differ from call to call.
// The links and worlds are compared by hash, not one by one.
bool SameNetwork(const RuxAbResult& x, const RuxAbResult& y) {
  return x.LinkCount == y.LinkCount && x.LinkHash == y.LinkHash && x.WorldHash == y.WorldHash && x.Seed == y.Seed &&
         x.RandState == y.RandState;
}

std::string Describe(const RuxAbResult& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%" PRId64 " links, links hash %016" PRIx64 ", worlds hash %016" PRIx64
                                   ", final stream %" PRIu32 ",%" PRIu32,
                r.LinkCount, r.LinkHash, r.WorldHash, r.Seed, r.RandState);
  return text;
}

std::string LoadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
  return text;
}

// Needs a and b of equal length, with index i from the same round in both. The median of the
// ratios pairs neighbouring calls, so it can differ from the ratio of the two medians. The last
// figure divides B's smallest time by A's, which may come from different rounds.
void PrintRow(const char* what, const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios(a.size());
  for (size_t i = 0; i < a.size(); ++i) ratios[i] = b[i] / a[i];
  // A ratio of exactly 1 does not count as faster.
  const long faster = std::count_if(ratios.begin(), ratios.end(), [](double r) { return r < 1; });
  std::printf("  %-4s A %9.4f s  B %9.4f s  B/A %6.3f  min %6.3f  q1 %6.3f  q3 %6.3f  max %6.3f"
              "  B faster in %ld/%zu  best B/A %6.3f\n",
              what, Quantile(a, 0.5), Quantile(b, 0.5), Quantile(ratios, 0.5), Quantile(ratios, 0),
              Quantile(ratios, 0.25), Quantile(ratios, 0.75), Quantile(ratios, 1), faster, ratios.size(),
              Quantile(b, 0) / Quantile(a, 0));
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 7, warmup = 1, threads = 1, rows = 0;
  bool printCalls = false;
  RuxAbCall base{};
  base.Seed = 10000000u;
  base.RandState = 1u;
  uint32_t seedB = base.Seed, randB = base.RandState;
  bool streamB = false;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advances the loop's own i, so the option's value is not read again as an argument of its
    // own.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(2, arg + " needs a value\n" + kUsage);
      return argv[++i];
    };
    auto count = [&](int least) {
      const std::string text = value();
      char* end = nullptr;
      const long n = std::strtol(text.c_str(), &end, 10);
      // The upper bound also catches numbers too large for a long, which strtol clamps to the
      // largest long, and it keeps the cast to int exact.
      if (end == text.c_str() || *end != '\0' || n < least || n > 1000000) Fail(2, "bad value for " + arg + ": " + text);
      return static_cast<int>(n);
    };
    if (arg == "-r" || arg == "--rounds") {
      rounds = count(1);
    } else if (arg == "-w" || arg == "--warmup") {
      warmup = count(0);
    } else if (arg == "-t" || arg == "--threads") {
      threads = count(0);
    } else if (arg == "--rows") {
      rows = 1;
    } else if (arg == "--calls") {
      printCalls = true;
    } else if (arg == "--stream") {
      if (!ParseStream(value(), &base.Seed, &base.RandState)) Fail(2, "--stream takes SEED,RANDSTATE");
    } else if (arg == "--stream-b") {
      if (!ParseStream(value(), &seedB, &randB)) Fail(2, "--stream-b takes SEED,RANDSTATE");
      streamB = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg.size() > 1 && arg[0] == '-') {
      Fail(2, "unknown option " + arg + "\n" + kUsage);
    } else {
      // A shape that starts with a minus sign does not get here: "-5,1,1" is taken for an unknown
      // option.
      positional.push_back(arg);
    }
  }
  if (positional.size() < 3) Fail(2, std::string("two plugins and at least one shape are needed\n") + kUsage);
  // Done after all arguments are read, so --stream applies to B as well wherever it stands on the
  // command line.
  if (!streamB) {
    seedB = base.Seed;
    randB = base.RandState;
  }
  std::vector<Shape> shapes;
  for (size_t i = 2; i < positional.size(); ++i) {
    int64_t v[3];
    if (!ParseTriple(positional[i], v, 3)) Fail(2, "a shape is N,NLWs,NpLW, not " + positional[i]);
    shapes.push_back({v[0], v[1], v[2], positional[i]});
  }

  // Loaded only after the shapes have parsed, so a mistyped shape ends the run before any file is
  // copied.
  const Plugin plugins[2] = {Load(positional[0]), Load(positional[1])};
  CheckSeparate(plugins[0], plugins[1]);
  std::printf("A: %s (%s)\nB: %s (%s)\n", plugins[0].Label(), plugins[0].Path.c_str(), plugins[1].Label(),
              plugins[1].Path.c_str());
  std::printf("%d rounds per shape (A B, B A, ...), %d warm-up call(s) each, %d thread(s), %s, load %s\n", rounds,
              warmup, threads, rows ? "MakeNetworkRows" : "MakeNetwork", LoadAverage().c_str());
  std::fflush(stdout);

  for (const Shape& shape : shapes) {
    RuxAbCall calls[2] = {base, base};
    for (RuxAbCall& call : calls) {
      call.NetSize = shape.NetSize;
      call.NLWs = shape.NLWs;
      call.NpLW = shape.NpLW;
      call.Threads = threads;
      call.Rows = rows;
    }
    calls[1].Seed = seedB;
    calls[1].RandState = randB;
    // Each side's first result for this shape, the reference for its later calls. Warm-up calls
    // count here, so with --warmup 0 the references come from round 0.
    RuxAbResult first[2]{};
    bool seen[2] = {false, false};
    std::vector<double> wall[2], cpu[2];
    auto run = [&](int side, int round) {
      RuxAbResult result{};
      rusage before{}, after{};
      // These figures span the whole plugin call, hashing included, while the result's own times
      // cover the generating call alone.
      getrusage(RUSAGE_THREAD, &before);
      const int status = plugins[side].Generate(&calls[side], &result);
      getrusage(RUSAGE_THREAD, &after);
      if (status != 0)
        Fail(2, std::string(side ? "B" : "A") + " failed on " + shape.Text + ": " + result.Error);
      if (!seen[side]) {
        first[side] = result;
        seen[side] = true;
      } else if (!SameNetwork(result, first[side])) {
        std::printf("%s: %s gave another network in round %d: %s, before %s\n", shape.Text.c_str(), side ? "B" : "A",
                    round, Describe(result).c_str(), Describe(first[side]).c_str());
        std::exit(1);
      }
      // Tested as soon as both sides have run once. As later results must equal their side's
      // first, this one comparison ties all calls of A and B together.
      if (seen[0] && seen[1] && !SameNetwork(first[0], first[1])) {
        std::printf("%s: A and B gave different networks:\n  A %s\n  B %s\n", shape.Text.c_str(),
                    Describe(first[0]).c_str(), Describe(first[1]).c_str());
        std::exit(1);
      }
      // Warm-up calls pass round -1: they are checked like the others but not timed into the
      // medians.
      if (round >= 0) {
        wall[side].push_back(result.WallSeconds);
        cpu[side].push_back(result.CpuSeconds);
        if (printCalls)
          std::printf("  round %d %s wall %.4f s cpu %.4f s (whole call: user %.4f s, system %.4f s, %ld page faults)\n",
                      round, side ? "B" : "A", result.WallSeconds, result.CpuSeconds,
                      Seconds(after.ru_utime) - Seconds(before.ru_utime),
                      Seconds(after.ru_stime) - Seconds(before.ru_stime), after.ru_minflt - before.ru_minflt);
      }
    };
    for (int w = 0; w < warmup; ++w) {
      run(0, -1);
      run(1, -1);
    }
    for (int round = 0; round < rounds; ++round) {
      // Even rounds start with A (0), odd ones with B (1), so neither side always gains or suffers
      // from running second.
      const int firstSide = round % 2;
      run(firstSide, round);
      run(1 - firstSide, round);
    }
    std::printf("%s: the same network from A and B in every call: %s; load %s\n", shape.Text.c_str(),
                Describe(first[0]).c_str(), LoadAverage().c_str());
    PrintRow("wall", wall[0], wall[1]);
    PrintRow("cpu", cpu[0], cpu[1]);
    std::fflush(stdout);
  }
  return 0;
}
