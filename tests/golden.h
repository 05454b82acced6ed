// Golden networks: a command line, the networks it printed and its final
// stream state, as stored in tests/golden/.
#pragma once

#include <string>
#include <vector>

#include <rux/rux.h>

struct GoldenCase {
  std::string name;
  int32_t NetSize = 0, NLWs = 0, NpLW = 0;
  int count = 1;
  rux::StreamState start = rux::LoadStreamState;
  std::vector<std::vector<rux::Link>> networks;
  rux::StreamState end{};
};

std::vector<GoldenCase> LoadGoldenCases();
