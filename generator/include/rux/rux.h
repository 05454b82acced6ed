// Public interface of the rux network generator.
//
// A network grows by the evolving multi-local-world model: NLWs seeded worlds
// of NpLW nodes each (complete graphs) grow by random events until the network
// holds NetSize nodes. All randomness comes from one module-level stream that
// lives as long as the library is loaded and continues from call to call, or
// from a stream that the caller holds.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rux {

// One undirected link, Low < High.
struct Link {
  int32_t Low;
  int32_t High;
  bool operator==(const Link& other) const { return Low == other.Low && High == other.High; }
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
// accepts, otherwise a message that names the argument and the broken rule.
// Every front end checks its arguments here before it allocates or draws.
std::string CheckArguments(int64_t NetSize, int64_t NLWs, int64_t NpLW);

// The state of a random stream: the Seed of the Park-Miller step and the
// state of the 15-bit source that feeds every step. It is a plain value: a
// copy is an independent stream that continues from the same point.
struct StreamState {
  uint32_t Seed;
  uint32_t RandState;
  bool operator==(const StreamState& other) const {
    return Seed == other.Seed && RandState == other.RandState;
  }
  bool operator!=(const StreamState& other) const { return !(*this == other); }
};

// The state the module-level stream has when the library is loaded.
constexpr StreamState LoadStreamState{10000000u, 1u};

// Returns an empty string when state can start a stream (Seed 0 .. 2^31 - 2,
// any RandState), otherwise a message that says why not.
std::string CheckStreamState(StreamState state);

// The module-level stream: the one that the calls without a stream of their
// own continue (the MEX modules and the command-line tool use it). It is safe
// from several threads: a lock serves its users one at a time, so concurrent
// calls on it run one after another, each continuing the stream where the one
// before ended (they get distinct networks, and the stream advances by one
// call per network). Calls with a StreamState of their own never take the
// lock and run concurrently. Taking the lock again on a thread that holds it
// (for example from a Progress or StopRequested callback of a call on the
// module-level stream) throws std::logic_error instead of waiting for ever.
StreamState GetStreamState();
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
  StreamState State() const;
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

struct GenerateOptions {
  // Called every 4096 growth iterations; it does not change the result.
  ProgressObserver Progress;
  // Polled often enough that a stop takes effect within about 0.1 s.
  StopQuery StopRequested;
  // Worker threads for the long searches: 0 takes the environment variable
  // RUX_THREADS (a whole number 0 .. 256; any other value makes the call
  // throw std::invalid_argument), or else every hardware thread available to
  // the process (its CPU affinity mask); 1 is the sequential path, which
  // starts no thread; more than 256 counts as 256; negative is refused. The
  // network and the final stream never depend on this number.
  int Threads = 0;
};

// Generates one network from the given stream, which on success holds the
// state after the call. Throws std::invalid_argument (with the message of
// CheckArguments or CheckStreamState, or one that names RUX_THREADS; no draw
// made) for arguments the generator does not accept, std::bad_alloc when memory runs out and
// Interrupted when stopped; in all these cases stream is left unchanged.
Network GenerateNetworkLinks(int32_t NetSize, int32_t NLWs, int32_t NpLW, StreamState& stream,
                             const GenerateOptions& options = {});

// The same, continuing the module-level stream.
Network GenerateNetworkLinks(int32_t NetSize, int32_t NLWs, int32_t NpLW,
                             const GenerateOptions& options = {});

// Row-table form on the module-level stream: AdjRows holds NetSize rows of
// NetSize cells, all 0 on entry; cell [i][j] is set to 1 for every link i-j
// (both directions). Same errors and guarantees as GenerateNetworkLinks.
void GenerateNetwork(int32_t NetSize, int32_t NLWs, int32_t NpLW, int32_t* const* AdjRows);

}  // namespace rux
