// Public interface of the rux network generator.
//
// A network grows by the evolving multi-local-world model: NLWs seeded worlds
// of NpLW nodes each (complete graphs) grow by random events until the network
// holds NetSize nodes. All randomness comes from one module-level stream that
// lives as long as the library is loaded and continues from call to call.
#pragma once

#include <cstdint>
#include <functional>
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

// Told now and then during growth how many nodes the network has so far.
using ProgressObserver = std::function<void(int32_t NodeCount)>;

// Generates one network. Throws std::invalid_argument (with the message of
// CheckArguments, no draw made) for arguments the generator does not accept,
// and std::bad_alloc when memory runs out; in both cases the random stream is
// left exactly as it was before the call.
// The observer, if any, is called every
// 4096 growth iterations; it does not change the result.
Network GenerateNetworkLinks(int32_t NetSize, int32_t NLWs, int32_t NpLW,
                             const ProgressObserver& progress = {});

// Row-table form: AdjRows holds NetSize rows of NetSize cells, all 0 on entry;
// cell [i][j] is set to 1 for every link i-j (both directions). Same errors and
// guarantees as GenerateNetworkLinks.
void GenerateNetwork(int32_t NetSize, int32_t NLWs, int32_t NpLW, int32_t* const* AdjRows);

// The module-level random stream: the Seed of the Park-Miller step and the
// state of the 15-bit source that feeds every step.
struct StreamState {
  uint32_t Seed;
  uint32_t RandState;
  bool operator==(const StreamState& other) const {
    return Seed == other.Seed && RandState == other.RandState;
  }
  bool operator!=(const StreamState& other) const { return !(*this == other); }
};

// The state the stream has when the library is loaded.
constexpr StreamState LoadStreamState{10000000u, 1u};

StreamState GetStreamState();
void SetStreamState(StreamState state);

}  // namespace rux
