// Command-line front end: generates one or more networks on one continuing
// random stream and prints their links.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "rux.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kOutOfMemory = 3;

// Buffered writer of "i j" lines; no flush per line.
class LinkPrinter {
 public:
  explicit LinkPrinter(std::FILE* out) : out_(out) { buffer_.reserve(kCapacity + 64); }
  ~LinkPrinter() { Flush(); }
  void Text(const std::string& text) {
    buffer_ += text;
    if (buffer_.size() >= kCapacity) Flush();
  }
  void LinkLine(int32_t a, int32_t b) {
    AppendNumber(a);
    buffer_ += ' ';
    AppendNumber(b);
    buffer_ += '\n';
    if (buffer_.size() >= kCapacity) Flush();
  }
  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
  }

 private:
  void AppendNumber(int32_t value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    buffer_.append(digits, result.ptr);
  }

  static constexpr size_t kCapacity = 1 << 16;
  std::FILE* out_;
  std::string buffer_;
};

}  // namespace

int main(int argc, char** argv) {
  int64_t NetSize = 0, NLWs = 0, NpLW = 0;
  int64_t count = 1;
  uint32_t seed = rux::LoadStreamState.Seed;
  uint32_t randState = rux::LoadStreamState.RandState;

  CLI::App app{
      "Generates random networks grown by the evolving multi-local-world model and prints\n"
      "their links, one 'i j' line per link (0-based, i < j), after a '#' header line per\n"
      "network. The final stream state goes to stderr as 'state SEED RANDSTATE'.",
      "rux"};
  app.add_option("NetSize", NetSize, "nodes of the finished network")->required();
  app.add_option("NLWs", NLWs, "local worlds seeded at the start")->required();
  app.add_option("NpLW", NpLW, "nodes in each seeded world")->required();
  app.add_option("--count", count, "networks generated one after another on one stream")
      ->check(CLI::Range(int64_t{1}, int64_t{INT32_MAX}));
  app.add_option("--seed", seed, "initial Seed of the random stream (0 .. 2147483646)")
      ->check(CLI::Range(uint32_t{0}, uint32_t{2147483646}));
  app.add_option("--rand-state", randState, "initial state of the 15-bit source (any 32-bit unsigned value)");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "rux: %s\nRun 'rux --help' for usage.\n", e.what());
    return kBadArguments;
  }
  const std::string problem = rux::CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) {
    std::fprintf(stderr, "rux: %s\n", problem.c_str());
    return kBadArguments;
  }

  rux::SetStreamState({seed, randState});
  LinkPrinter out(stdout);
  for (int64_t k = 1; k <= count; ++k) {
    try {
      const rux::Network net = rux::GenerateNetworkLinks(static_cast<int32_t>(NetSize),
                                                         static_cast<int32_t>(NLWs),
                                                         static_cast<int32_t>(NpLW));
      out.Text("# network " + std::to_string(k) + " of " + std::to_string(count) + ": " +
               std::to_string(NetSize) + " nodes, " + std::to_string(net.Links.size()) + " links\n");
      for (const rux::Link& link : net.Links) out.LinkLine(link.Low, link.High);
    } catch (const std::bad_alloc&) {
      out.Flush();
      std::fprintf(stderr, "rux: out of memory while generating network %lld of %lld\n",
                   static_cast<long long>(k), static_cast<long long>(count));
      return kOutOfMemory;
    }
  }
  out.Flush();
  const rux::StreamState state = rux::GetStreamState();
  std::fprintf(stderr, "state %u %u\n", state.Seed, state.RandState);
  return 0;
}
