// MATLAB entry point: [S, state, worlds] = ruxsparse(NetSize, NLWs, NpLW[, state0]).
//
// The network of rux as a real sparse double matrix: the generator makes the
// link list, the output is created with exactly two entries per link and its
// columns are filled from the list. A call holds memory linear in the nodes
// and links only.
//
// Without state0 the module's own stream is used and moves on; with state0
// (two doubles [Seed RandState], as a 1x2 row or any other two-element shape)
// the network comes from that state and the module's stream stays where it
// is. state is the stream state after the call; worlds is a NetSize x 1 double
// column with the 1-based world of every node.
#include "mex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "call.h"
#include <rux/rux.h>
#include "neighbour_lists.h"

namespace {

const rux_gateway::EntryShape kShape{"Input 3 paras, e.g., S = ruxsparse(NetSize, NLWs, NpLW); ...", true, 3};

// An n x n real sparse matrix with room for the given entries, or null when
// the host cannot provide it (Octave throws from inside mxCreateSparse).
mxArray* CreateSparseOutput(size_t n, size_t entries) {
  // Hosts take at least one entry of room. A host whose sizes and indices are
  // 32-bit cannot index more entries than its mwSize holds.
  const size_t room = std::max<size_t>(entries, 1);
  if (room > static_cast<size_t>(std::numeric_limits<mwSize>::max())) return nullptr;
  try {
    return mxCreateSparse(static_cast<mwSize>(n), static_cast<mwSize>(n), static_cast<mwSize>(room), mxREAL);
  } catch (...) {
    return nullptr;
  }
}

// A 1x2 double [Seed RandState], or null when the host cannot provide it.
mxArray* CreateStateOutput(const rux::StreamState& state) {
  mxArray* output;
  try {
    output = mxCreateDoubleMatrix(1, 2, mxREAL);
  } catch (...) {
    return nullptr;
  }
  if (output == nullptr) return nullptr;
  mxGetPr(output)[0] = state.Seed;
  mxGetPr(output)[1] = state.RandState;
  return output;
}

// A NetSize x 1 double column of 1-based world numbers, or null when the host
// cannot provide it.
mxArray* CreateWorldsOutput(const std::vector<int32_t>& NodeWorld) {
  mxArray* output;
  try {
    output = mxCreateDoubleMatrix(static_cast<mwSize>(NodeWorld.size()), 1, mxREAL);
  } catch (...) {
    return nullptr;
  }
  if (output == nullptr) return nullptr;
  double* column = mxGetPr(output);
  for (size_t node = 0; node < NodeWorld.size(); ++node) column[node] = NodeWorld[node] + 1.0;
  return output;
}

void MakeSparseNetwork(const rux_gateway::Call& call, mxArray* plhs[], rux_gateway::ErrorText& error) {
  const rux_gateway::CallArguments& args = call.Args;
  rux::StreamState stream = args.HasStreamState ? args.StreamState : rux::GetStreamState();
  rux::Network network = rux::MakeNetwork(args.NetSize, args.NLWs, args.NpLW, stream, call.Options);
  // The output's size is known only now. A host may also end the call from
  // inside mxCreateSparse when memory runs out; the module stream has not
  // moved yet.
  const size_t n = static_cast<size_t>(args.NetSize), entries = 2 * network.Links.size();
  const size_t room = std::max<size_t>(entries, 1);
  rux_gateway::EnsureHostOutputFits({room * sizeof(mwIndex), (n + 1) * sizeof(mwIndex), room * sizeof(double)});
  mxArray* matrix = CreateSparseOutput(n, entries);
  if (matrix == nullptr) {
    rux_gateway::SetOutOfMemory(error, args.NetSize);
    return;
  }
  plhs[0] = matrix;
  // Column j lists the rows of j's neighbours in ascending order, each with the value 1.
  rux_output::FillNeighbourLists(network.Links, n, mxGetJc(matrix), mxGetIr(matrix));
  std::fill(mxGetPr(matrix), mxGetPr(matrix) + entries, 1.0);
  std::vector<rux::Link>().swap(network.Links);
  if (call.OutputCount >= 3) {
    rux_gateway::EnsureHostOutputFits({n * sizeof(double)});
    plhs[2] = CreateWorldsOutput(network.NodeWorld);
    if (plhs[2] == nullptr) {
      rux_gateway::SetOutOfMemory(error, args.NetSize);
      return;
    }
  }
  std::vector<int32_t>().swap(network.NodeWorld);
  // The host's copy: values, row indices and column starts, and the worlds.
  const size_t worldsBytes = call.OutputCount >= 3 ? std::max<size_t>(n, 1) * sizeof(double) : 1;
  rux_gateway::EnsureHostCopyFits(
      {room * sizeof(double), room * sizeof(mwIndex), (n + 1) * sizeof(mwIndex), worldsBytes});
  if (call.OutputCount >= 2) {
    plhs[1] = CreateStateOutput(stream);
    if (plhs[1] == nullptr) {
      rux_gateway::SetOutOfMemory(error, args.NetSize);
      return;
    }
  }
  rux_gateway::CommitStream(call, stream);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  rux_gateway::ServeCall(nlhs, plhs, nrhs, prhs, kShape, MakeSparseNetwork);
}
