#include <algorithm>
#include <new>
#include <stdexcept>

#include "events.h"



#ifdef RUX_CHECK_INVARIANTS
#include "invariants.h"
#define RUX_AFTER_EVENT(S) CheckInvariants(S)
#else
#define RUX_AFTER_EVENT(S) ((void)0)
#endif

namespace ruxref {
namespace {

// Event shares 0.0, 0.28, 0.11, 0.04 and 0.57, as running upper bounds.
constexpr double kNewNodeBound = 0.28;
constexpr double kInternalLinkBound = 0.39;
constexpr double kRemovalBound = 0.43;
constexpr double kInterWorldBound = 1.0;

void SeedWorlds(NetworkState& S) {
  for (int32_t w = 0; w < S.NLWs; ++w) BuildCompleteWorld(S, w, w * S.NpLW);
  S.NodeCount = S.NLWs * S.NpLW;
  S.WorldCount = S.NLWs;
}

// One growth iteration: a fresh draw tested against the event chain in order;
// an event may replace CurrentDraw before the tests that follow it.
void RunGrowthIteration(NetworkState& S) {
  S.CurrentDraw = DrawUniform();
  if (S.CurrentDraw <= 0.0 && S.NodeCount < S.NetSize - S.NpLW) {
    AddLocalWorld(S);
    RUX_AFTER_EVENT(S);
  }
  if (0.0 < S.CurrentDraw && S.CurrentDraw <= kNewNodeBound) {
    AddNode(S);
    RUX_AFTER_EVENT(S);
  }
  if (kNewNodeBound < S.CurrentDraw && S.CurrentDraw <= kInternalLinkBound) {
    AddInternalLinks(S);
    RUX_AFTER_EVENT(S);
  }
  if (kInternalLinkBound < S.CurrentDraw && S.CurrentDraw <= kRemovalBound) {
    RemoveInternalLinks(S);
    RUX_AFTER_EVENT(S);
  }
  if (kRemovalBound < S.CurrentDraw && S.CurrentDraw <= kInterWorldBound) {
    AddInterWorldLinks(S);
    RUX_AFTER_EVENT(S);
  }
}

NetworkState BuildNetwork(int32_t NetSize, int32_t NLWs, int32_t NpLW,
                          const ProgressObserver& progress = {}) {
  const std::string problem = CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) throw std::invalid_argument(problem);
  NetworkState S = CreateNetworkState(NetSize, NLWs, NpLW);
  SeedWorlds(S);
  RUX_AFTER_EVENT(S);
  constexpr uint32_t kProgressInterval = 1u << 16;
  for (uint32_t iteration = 1; S.NodeCount < S.NetSize; ++iteration) {
    RunGrowthIteration(S);
    if (progress && iteration % kProgressInterval == 0) progress(S.NodeCount);
  }
  LinkIsolatedNodes(S);
  RUX_AFTER_EVENT(S);
  return S;
}

// Runs body; on running out of memory the stream is put back to where the
// call found it before the error goes on to the caller.
template <typename Body>
auto KeepingStreamOnFailure(Body body) {
  const StreamState before = GetStreamState();
  try {
    return body();
  } catch (const std::bad_alloc&) {
    SetStreamState(before);
    throw;
  }
}

}  // namespace

Network GenerateNetworkLinks(int32_t NetSize, int32_t NLWs, int32_t NpLW,
                             const ProgressObserver& progress) {
  return KeepingStreamOnFailure([&] {
    NetworkState S = BuildNetwork(NetSize, NLWs, NpLW, progress);
    Network net;
    net.NetSize = NetSize;
    net.WorldCount = S.WorldCount;
    size_t linkEnds = 0;
    for (int32_t d : S.Degree) linkEnds += static_cast<size_t>(d);
    net.Links.reserve(linkEnds / 2);
    std::vector<int32_t> higher;
    for (int32_t i = 0; i < NetSize; ++i) {
      higher.clear();
      for (int32_t j : S.AdjList[i])
        if (j > i) higher.push_back(j);
      std::sort(higher.begin(), higher.end());
      for (int32_t j : higher) net.Links.push_back({i, j});
      std::vector<int32_t>().swap(S.AdjList[i]);  // release as we go to keep the peak low
    }
    net.NodeWorld = std::move(S.NodeWorld);
    return net;
  });
}

}  // namespace ruxref
