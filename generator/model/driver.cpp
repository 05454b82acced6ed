#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "model/build_network.h"
#include "model/events.h"
#include "model/sorted_rows.h"
#include "model/look_ahead.h"
#include "draws/random_stream.h"
#include "draws/selection.h"
#include "state/large_blocks.h"
#include "state/memory_check.h"
#include "threads/thread_count.h"

#ifdef RUX_CHECK_INVARIANTS
#include "state/invariants.h"
#define RUX_AFTER_EVENT(S) CheckInvariants(S)
#else
#define RUX_AFTER_EVENT(S) ((void)0)
#endif

namespace rux {
namespace {

void SeedWorlds(NetworkState& S) {
  for (int32_t w = 0; w < S.NLWs; ++w) AddCompleteWorld(S, w * S.NpLW);
  S.NodeCount = S.NLWs * S.NpLW;
  RebuildWorldShares(S);
}

// One growth iteration: a fresh draw tested against the event chain in order.
void RunGrowthIteration(NetworkState& S) {
  S.CurrentDraw = DrawUniform(S.Stream);
  if (S.CurrentDraw <= 0.0 && S.NodeCount < S.NetSize - S.NpLW) {
    AddLocalWorld(S);
    RUX_AFTER_EVENT(S);
  }
  for (const ChainEvent& event : kEventChain) {
    if (event.Low < S.CurrentDraw && S.CurrentDraw <= event.High) {
      event.Run(S);
      RUX_AFTER_EVENT(S);
      if (S.Ahead != nullptr) S.Ahead->AfterEvent(S, static_cast<int32_t>(&event - kEventChain));
    }
  }
}

// The links of S sorted as Network holds them. The worlds are read into
// one block of list records by id and the node records into the Network's
// worlds first, and both are released before the links are copied, so that
// the copy adds to the link store and that block alone.
Network CollectLinks(NetworkState& S) {
  Network net;
  net.NetSize = S.NetSize;
  net.WorldCount = S.WorldCount;
  const size_t links = static_cast<size_t>(CountLinks(S));
  const ListsById lists = TakeListsById(S);
  net.NodeWorld = TakeNodeWorlds(S);
  // The rows are copied into their places in one pass, without a check of
  // the room left for every link.
  net.Links.reserve(links);
  // Tens of megabytes of links cost a few dozen page faults in huge pages.
  AdviseHugePages(net.Links.data(), links * sizeof(Link));
  net.Links.resize(links);
  // Sorting the list of a node of high degree is work of its own.
  CopySortedLinks(S.Links, S.NetSize, lists, net.Links.data(),
                  [&S, &lists](int32_t i) { StopCheck(S, ListReadWork(lists[static_cast<size_t>(i)].ListSize)); });
  return net;
}

}  // namespace

NetworkState BuildNetwork(int32_t NetSize, int32_t NLWs, int32_t NpLW, const StreamState& stream,
                          const GenerateOptions& options, const SearchTuning* tuning) {
  const std::string problem = CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) throw std::invalid_argument(problem);
  const std::string badStream = CheckStreamState(stream);
  if (!badStream.empty()) throw std::invalid_argument(badStream);
  const int threads = ResolveThreadCount(options.Threads);
  CheckNetworkFits(NetSize, NpLW);
  NetworkState S = CreateNetworkState(NetSize, NLWs, NpLW);
  S.Stream = stream;
  S.Threads = threads;
  if (tuning != nullptr) {
    S.TeamMinMembers = tuning->TeamMinMembers;
    S.TeamPrelude = tuning->TeamPrelude;
  }
  if (options.StopRequested) S.StopRequested = &options.StopRequested;
  SeedWorlds(S);
  RUX_AFTER_EVENT(S);
  constexpr uint32_t kProgressInterval = 1u << 12;
  LookAhead ahead;
  if (LookAhead::Worthwhile(S)) S.Ahead = &ahead;
  for (uint32_t iteration = 1; S.NodeCount < S.NetSize; ++iteration) {
    if (S.Ahead != nullptr) S.Ahead->BeforeIteration(S);
    RunGrowthIteration(S);
    StopCheck(S, 16);
    if (options.Progress && iteration % kProgressInterval == 0) options.Progress(S.NodeCount);
  }
  S.Team.reset();  // the searches are over: the team stops here
  S.Ahead = nullptr;
  S.LookAheadEvents = ahead.Events();
  S.LookAheadEventsAsPlanned = ahead.EventsAsPlanned();
  LinkIsolatedNodes(S);
  RUX_AFTER_EVENT(S);
  return S;
}

namespace {

// The sizes of a public call in 32 bits, once CheckArguments has let them
// through: a value beyond that range is refused, never truncated.
struct CallSizes {
  int32_t NetSize, NLWs, NpLW;
};
CallSizes CheckedSizes(int64_t NetSize, int64_t NLWs, int64_t NpLW) {
  const std::string problem = CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) throw std::invalid_argument(problem);
  return {static_cast<int32_t>(NetSize), static_cast<int32_t>(NLWs), static_cast<int32_t>(NpLW)};
}

}  // namespace

Network MakeNetwork(int64_t NetSize, int64_t NLWs, int64_t NpLW, StreamState& stream,
                    const GenerateOptions& options) {
  const CallSizes n = CheckedSizes(NetSize, NLWs, NpLW);
  NetworkState S = BuildNetwork(n.NetSize, n.NLWs, n.NpLW, stream, options);
  Network net = CollectLinks(S);
  stream = S.Stream;
  return net;
}

namespace {

// The calls on the module-level stream hold its lock from the first draw to
// the stored result, so concurrent calls run one after another and each
// continues where the one before ended.
template <typename Make>
auto OnModuleStream(Make make) {
  ModuleStreamLock lock;
  StreamState stream = lock.State();
  auto result = make(stream);
  lock.SetState(stream);
  return result;
}

}  // namespace

Network MakeNetwork(int64_t NetSize, int64_t NLWs, int64_t NpLW, const GenerateOptions& options) {
  return OnModuleStream(
      [&](StreamState& stream) { return MakeNetwork(NetSize, NLWs, NpLW, stream, options); });
}

NetworkRows MakeNetworkRows(int64_t NetSize, int64_t NLWs, int64_t NpLW, StreamState& stream,
                            const GenerateOptions& options) {
  const CallSizes n = CheckedSizes(NetSize, NLWs, NpLW);
  NetworkState S = BuildNetwork(n.NetSize, n.NLWs, n.NpLW, stream, options);
  S.StopRequested = nullptr;  // the caller's query may not outlive this call
  ReleaseGrowthStructures(S);
  const StreamState after = S.Stream;
  NetworkRows rows(std::move(S));
  stream = after;
  return rows;
}

NetworkRows MakeNetworkRows(int64_t NetSize, int64_t NLWs, int64_t NpLW, const GenerateOptions& options) {
  return OnModuleStream(
      [&](StreamState& stream) { return MakeNetworkRows(NetSize, NLWs, NpLW, stream, options); });
}

void FillAdjacencyRows(int64_t NetSize, int64_t NLWs, int64_t NpLW, int32_t* const* AdjRows) {
  const CallSizes n = CheckedSizes(NetSize, NLWs, NpLW);
  ModuleStreamLock lock;
  const NetworkState S = BuildNetwork(n.NetSize, n.NLWs, n.NpLW, lock.State(), {});
  for (int32_t i = 0; i < n.NetSize; ++i)
    for (int32_t j : LinksOf(S, i)) AdjRows[i][j] = 1;
  lock.SetState(S.Stream);
}

}  // namespace rux
