#include "invariants.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

namespace ruxref {
namespace {

[[noreturn]] void Broken(const std::string& what) {
  throw std::logic_error("network invariant broken: " + what);
}

}  // namespace

void CheckInvariants(const NetworkState& S) {
  std::vector<int64_t> degreeSum(S.WorldCount, 0), interTotal(S.WorldCount, 0);
  std::map<std::pair<int32_t, int32_t>, int64_t> pairLinks;
  for (int32_t w = 0; w < S.WorldCount; ++w)
    for (int32_t m : S.WorldTable[w].Members)
      if (S.NodeWorld[m] != w) Broken("node " + std::to_string(m) + " listed in a world it is not in");

  for (int32_t a = 0; a < S.NodeCount; ++a) {
    const auto& list = S.AdjList[a];
    const int32_t wa = S.NodeWorld[a];
    if (wa < 0) Broken("node " + std::to_string(a) + " belongs to no world");
    if (static_cast<int64_t>(list.size()) != S.Degree[a])
      Broken("degree of node " + std::to_string(a) + " differs from its list");
    std::vector<int32_t> sorted(list);
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
      Broken("repeated link at node " + std::to_string(a));
    degreeSum[wa] += S.Degree[a];
    for (int32_t b : list) {
      if (b == a) Broken("self-link at node " + std::to_string(a));
      if (b < 0 || b >= S.NodeCount) Broken("link to a node that does not exist");
      if (!HasLink(S, b, a))
        Broken("link " + std::to_string(a) + "-" + std::to_string(b) + " stored at one end only");
      const int32_t wb = S.NodeWorld[b];
      if (wb != wa) {
        ++interTotal[wa];
        if (wa < wb) ++pairLinks[{wa, wb}];
      }
    }
  }
  for (int32_t w = 0; w < S.WorldCount; ++w) {
    if (S.WorldTable[w].TotalDegree != degreeSum[w])
      Broken("TotalDegree of world " + std::to_string(w) + " differs from its members' degrees");
    if (S.InterLinkTally.WorldTotal[w] != interTotal[w])
      Broken("inter-world total of world " + std::to_string(w) + " differs from its links");
  }
  int64_t tallied = 0;
  for (const auto& [key, count] : S.InterLinkTally.PairLinks) tallied += count != 0;
  if (tallied != static_cast<int64_t>(pairLinks.size())) Broken("pair counts name pairs without links");
  for (const auto& [pair, count] : pairLinks)
    if (S.InterLinkTally.Pair(pair.first, pair.second) != count)
      Broken("pair count of worlds " + std::to_string(pair.first) + " and " +
             std::to_string(pair.second) + " differs from their links");
}

}  // namespace ruxref
