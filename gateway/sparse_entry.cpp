// MATLAB entry point: [S, state] = ruxsparse(NetSize, NLWs, NpLW[, state0]).
//
// The network of rux as a real sparse double matrix: the generator makes the
// link list, the output is created with exactly two entries per link and its
// columns are filled from the list. A call holds memory linear in the nodes
// and links only.
//
// Without state0 the module's own stream is used and moves on; with state0
// (a 1x2 double [Seed RandState]) the network comes from that state and the
// module's stream stays where it is. state is the stream state after the call.
#include "mex.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "call.h"
#include <rux/rux.h>
#include "symmetric_columns.h"

namespace {

const rux_gateway::EntryShape kShape{"Input 3 paras, e.g., S = ruxsparse(NetSize, NLWs, NpLW); ...", true, 2};

// An n x n real sparse matrix with room for the given entries, or null when
// the host cannot provide it (Octave throws from inside mxCreateSparse).
mxArray* CreateSparseOutput(size_t n, size_t entries) {
  // Hosts take at least one entry of room.
  const size_t room = std::max<size_t>(entries, 1);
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

void MakeSparseNetwork(const rux_gateway::Call& call, mxArray* plhs[], rux_gateway::ErrorText& error) {
  const rux_gateway::CallArguments& args = call.Args;
  rux::StreamState stream = args.HasStreamState ? args.StreamState : rux::GetStreamState();
  rux::Network network = rux::GenerateNetworkLinks(args.NetSize, args.NLWs, args.NpLW, stream, call.Options);
  // The output's size is known only now. A host may also end the call from
  // inside mxCreateSparse when memory runs out; the module stream has not
  // moved yet.
  const size_t n = static_cast<size_t>(args.NetSize), entries = 2 * network.Links.size();
  mxArray* matrix = CreateSparseOutput(n, entries);
  if (matrix == nullptr) {
    rux_gateway::SetOutOfMemory(error, args.NetSize);
    return;
  }
  plhs[0] = matrix;
  rux_gateway::FillSymmetricColumns(network.Links, n, mxGetJc(matrix), mxGetIr(matrix), mxGetPr(matrix));
  std::vector<rux::Link>().swap(network.Links);
  std::vector<int32_t>().swap(network.NodeWorld);
  // The host's copy: values, row indices and column starts.
  const size_t room = std::max<size_t>(entries, 1);
  rux_gateway::EnsureHostCopyFits({room * sizeof(double), room * sizeof(mwIndex), (n + 1) * sizeof(mwIndex)});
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
