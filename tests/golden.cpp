#include "golden.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::ifstream Open(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return in;
}

void ReadCommand(const std::filesystem::path& path, GoldenCase& c) {
  std::ifstream in = Open(path);
  std::string program, option;
  in >> program >> c.NetSize >> c.NLWs >> c.NpLW;
  while (in >> option) {
    if (option == "--count") in >> c.count;
    else if (option == "--seed") in >> c.start.Seed;
    else if (option == "--rand-state") in >> c.start.RandState;
    else throw std::runtime_error("unknown option " + option + " in " + path.string());
  }
}

}  // namespace

std::vector<GoldenCase> LoadGoldenCases() {
  std::vector<GoldenCase> cases;
  for (const auto& entry : std::filesystem::directory_iterator(RUX_GOLDEN_DIR)) {
    if (entry.path().extension() != ".cmd") continue;
    GoldenCase c;
    c.name = entry.path().stem().string();
    ReadCommand(entry.path(), c);

    std::ifstream edges = Open(std::filesystem::path(entry.path()).replace_extension(".edges"));
    for (std::string line; std::getline(edges, line);) {
      if (line.empty()) continue;
      if (line[0] == '#') {
        c.networks.emplace_back();
        continue;
      }
      std::istringstream fields(line);
      rux::Link link{};
      fields >> link.Low >> link.High;
      c.networks.back().push_back(link);
    }
    std::ifstream state = Open(std::filesystem::path(entry.path()).replace_extension(".state"));
    std::string word;
    state >> word >> c.end.Seed >> c.end.RandState;
    cases.push_back(std::move(c));
  }
  if (cases.empty()) throw std::runtime_error("no golden cases in " RUX_GOLDEN_DIR);
  return cases;
}
