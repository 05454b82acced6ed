// Public interface of the rux network generator.
//
// A network grows by the evolving multi-local-world model: NLWs seeded worlds
// of NpLW nodes each (complete graphs) grow by random events until the network
// holds NetSize nodes. All randomness comes from one module-level stream that
// lives as long as the library is loaded and continues from call to call, or
// from a stream that the caller holds.
//
// The calls: MakeNetwork returns a Network (from the caller's stream or from
// the module-level one); MakeNetworkRows the same network held as the
// generator built it, for writing it out with less memory; FillAdjacencyRows
// fills a caller's table of dense rows from the module-level stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace rux {

// One undirected link, Low < High.
struct Link {
  int32_t Low;
  int32_t High;
  bool operator==(const Link& other) const { return Low == other.Low && High == other.High; }
  bool operator!=(const Link& other) const { return !(*this == other); }
};

// A generated network: its links sorted ascending by Low, then High, and the
// world every node belongs to.
struct Network {
  int32_t NetSize = 0;
  int32_t WorldCount = 0;
  std::vector<Link> Links;
  std::vector<int32_t> NodeWorld;
};

// Returns an empty string when (NetSize, NLWs, NpLW) is a call the generator
// accepts, otherwise a message that names the argument and the broken rule
// (each must lie in the 32-bit signed range; see the README's argument rules).
// Every front end checks its arguments here before it allocates or draws.
[[nodiscard]] std::string CheckArguments(int64_t NetSize, int64_t NLWs, int64_t NpLW);

// The state of a random stream: the Seed of the Park-Miller step and the
// state of the 15-bit source that feeds every step. It is a plain value: a
// copy is an independent stream that continues from the same point. A
// default StreamState is the load state, {10000000, 1}.
struct StreamState {
  uint32_t Seed = 10000000u;
  uint32_t RandState = 1u;
  bool operator==(const StreamState& other) const {
    return Seed == other.Seed && RandState == other.RandState;
  }
  bool operator!=(const StreamState& other) const { return !(*this == other); }
};

// The state the module-level stream has when the library is loaded.
constexpr StreamState LoadStreamState{};

// Returns an empty string when state can start a stream (Seed 0 .. 2^31 - 2,
// any RandState), otherwise a message that says why not.
[[nodiscard]] std::string CheckStreamState(StreamState state);

// The module-level stream: the one that the calls without a stream of their
// own continue (the MEX modules and the command-line tool use it). It is safe
// from several threads: a lock serves its users one at a time, so concurrent
// calls on it run one after another, each continuing the stream where the one
// before ended (they get distinct networks, and the stream advances by one
// call per network). Calls with a StreamState of their own never take the
// lock and run concurrently. Taking the lock again on a thread that holds it
// (for example from a Progress or StopRequested callback of a call on the
// module-level stream) throws std::logic_error instead of waiting for ever.
[[nodiscard]] StreamState GetStreamState();
// Throws std::invalid_argument (message of CheckStreamState) for a bad state.
void SetStreamState(StreamState state);

// Holds the module-level stream's lock for as long as it lives, for a front
// end that reads the stream, generates from it and stores the state after the
// call only once its own later steps have succeeded. Not copyable; while one
// is alive on a thread, that thread must use State and SetState, not
// GetStreamState, SetStreamState or the calls on the module-level stream.
class ModuleStreamLock {
 public:
  ModuleStreamLock();  // waits for the stream; std::logic_error if this thread holds it
  ~ModuleStreamLock();
  ModuleStreamLock(const ModuleStreamLock&) = delete;
  ModuleStreamLock& operator=(const ModuleStreamLock&) = delete;
  [[nodiscard]] StreamState State() const;
  // Throws std::invalid_argument (message of CheckStreamState) for a bad state.
  void SetState(StreamState state);
};

// Told now and then during growth how many nodes the network has so far.
using ProgressObserver = std::function<void(int32_t NodeCount)>;

// Asked now and then during a call whether the caller wants it stopped; a
// true answer ends the call with Interrupted. It is always called on the
// thread that made the call, never on a worker thread.
using StopQuery = std::function<bool()>;

// The error of a call stopped through its StopQuery. Like every other failed
// call, it leaves the stream exactly as it was before the call.
class Interrupted : public std::runtime_error {
 public:
  Interrupted() : std::runtime_error("interrupted") {}
};

// The error of a call whose network cannot fit, raised before the call
// allocates its state or draws. A call needs at least MinimumBytes at its
// peak: per node, its record in the state (world, position, flag and where
// its neighbour list lives), its place in its world's two member
// lists, and, unless every world is a single node, one link end in its
// neighbour list (every node has a link at the end). The call reserves that much in one block and releases it
// untouched; when the system refuses it (an address-space limit such as
// ulimit -v, the address space of a 32-bit process, or more than the
// machine's memory and swap where the system checks its commitments), the
// call throws this at once instead of growing until memory runs out. Where
// the system promises memory it may not have (overcommit), and for networks
// whose links take more than this lower bound, a call can still run out
// later, with std::bad_alloc. It is a std::bad_alloc, so every handler of
// running out of memory handles it; what() names the sizes.
class NetworkTooLarge : public std::bad_alloc {
 public:
  NetworkTooLarge(int64_t NetSize, uint64_t bytes);
  const char* what() const noexcept override { return Message.c_str(); }
  // The lower bound above (28 bytes per node), saturated
  // at UINT64_MAX.
  [[nodiscard]] static uint64_t MinimumBytes(int64_t NetSize, int64_t NpLW);

 private:
  std::string Message;
};

struct GenerateOptions {
  // Called every 4096 growth iterations; it does not change the result.
  ProgressObserver Progress;
  // Polled often enough that a stop takes effect within about 0.1 s.
  StopQuery StopRequested;
  // Worker threads for the long searches, 0 .. 256: 0 takes the environment
  // variable RUX_THREADS (the same rule), or else the threads of one shared
  // cache that the process may run on, at most 8 (docs/threads.md); 1 is the
  // sequential path, which starts no thread. Anything else makes the call
  // throw std::invalid_argument (see <rux/threads.h>). The network and the
  // final stream never depend on this number.
  int Threads = 0;
};

// Returns one network made from the given stream, which on success holds the
// state after the call. The sizes are taken in 64 bits and checked by
// CheckArguments, so a value beyond the 32-bit range is refused, never
// truncated. Throws std::invalid_argument (with the message of CheckArguments
// or CheckStreamState, or of ResolveThreadCount; no draw made) for
// arguments the generator does not accept, NetworkTooLarge at once for a
// network that cannot fit, std::bad_alloc when memory runs out later and
// Interrupted when stopped; in all these cases stream is left unchanged.
[[nodiscard]] Network MakeNetwork(int64_t NetSize, int64_t NLWs, int64_t NpLW, StreamState& stream,
                                  const GenerateOptions& options = {});

// The same, continuing the module-level stream (see GetStreamState).
[[nodiscard]] Network MakeNetwork(int64_t NetSize, int64_t NLWs, int64_t NpLW,
                                  const GenerateOptions& options = {});

struct NetworkState;

// A generated network still held as the generator built it, for a front end
// that writes the links out without a second copy of them all (a Network
// holds 8 bytes per link beside the generator's own lists). It hands out the
// same links, in the same order, as MakeNetwork's Network.Links. Move-only;
// it releases the generator's storage when it goes.
class NetworkRows {
 public:
  explicit NetworkRows(NetworkState&& state);
  NetworkRows(NetworkRows&&) noexcept;
  NetworkRows& operator=(NetworkRows&&) noexcept;
  ~NetworkRows();

  [[nodiscard]] int32_t NetSize() const;
  [[nodiscard]] int32_t WorldCount() const;
  [[nodiscard]] int64_t LinkCount() const;
  // The world of node 0 .. NetSize - 1 (Network.NodeWorld[node]).
  [[nodiscard]] int32_t NodeWorld(int32_t node) const;

  // Calls row(Low, Highs, Count) for every node Low with a neighbour above it,
  // in ascending order of Low: Highs are its Count neighbours above Low in
  // ascending order, valid only during that call. Taken row after row, these
  // are exactly the links of Network.Links. May be called any number of times.
  using RowVisitor = std::function<void(int32_t Low, const int32_t* Highs, size_t Count)>;
  void ForEachRow(const RowVisitor& row) const;

 private:
  std::unique_ptr<NetworkState> state_;
  int64_t linkCount_ = 0;
};

// The network MakeNetwork would return, from the same stream and with the same
// errors and guarantees, held as NetworkRows.
[[nodiscard]] NetworkRows MakeNetworkRows(int64_t NetSize, int64_t NLWs, int64_t NpLW, StreamState& stream,
                                          const GenerateOptions& options = {});
// The same, continuing the module-level stream.
[[nodiscard]] NetworkRows MakeNetworkRows(int64_t NetSize, int64_t NLWs, int64_t NpLW,
                                          const GenerateOptions& options = {});

// Fills a row table from the module-level stream: AdjRows holds NetSize rows
// of NetSize cells, all 0 on entry; cell [i][j] is set to 1 for every link
// i-j (both directions). Same errors and guarantees as MakeNetwork.
void FillAdjacencyRows(int64_t NetSize, int64_t NLWs, int64_t NpLW, int32_t* const* AdjRows);

// The names of version 0.2, kept for one release.
[[deprecated("use rux::MakeNetwork")]] [[nodiscard]] inline Network GenerateNetworkLinks(
    int64_t NetSize, int64_t NLWs, int64_t NpLW, StreamState& stream, const GenerateOptions& options = {}) {
  return MakeNetwork(NetSize, NLWs, NpLW, stream, options);
}
[[deprecated("use rux::MakeNetwork")]] [[nodiscard]] inline Network GenerateNetworkLinks(
    int64_t NetSize, int64_t NLWs, int64_t NpLW, const GenerateOptions& options = {}) {
  return MakeNetwork(NetSize, NLWs, NpLW, options);
}
[[deprecated("use rux::FillAdjacencyRows")]] inline void GenerateNetwork(int64_t NetSize, int64_t NLWs, int64_t NpLW,
                                                                          int32_t* const* AdjRows) {
  FillAdjacencyRows(NetSize, NLWs, NpLW, AdjRows);
}

}  // namespace rux
