// MATLAB entry point: S = ruxsparse(NetSize, NLWs, NpLW).
//
// The network of rux as a real sparse double matrix: the generator makes the
// link list, the output is created with exactly two entries per link and its
// columns are filled from the list. A call holds memory linear in the nodes
// and links only.
#include "mex.h"

#include <algorithm>
#include <cstddef>

#include "call.h"
#include <rux/rux.h>
#include "symmetric_columns.h"

namespace {

const char kUsage[] = "Input 3 paras, e.g., S = ruxsparse(NetSize, NLWs, NpLW); ...";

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

void MakeSparseNetwork(const rux_gateway::CallArguments& args, mxArray*& output, rux_gateway::ErrorText& error) {
  const rux::StreamState before = rux::GetStreamState();
  const rux::Network network = rux::GenerateNetworkLinks(args.NetSize, args.NLWs, args.NpLW);
  // The output's size is known only now. A host may also end the call from
  // inside mxCreateSparse when memory runs out, so the stream goes back to
  // where the call found it first, and moves on only once the output exists.
  const rux::StreamState after = rux::GetStreamState();
  rux::SetStreamState(before);
  const size_t n = static_cast<size_t>(args.NetSize);
  mxArray* matrix = CreateSparseOutput(n, 2 * network.Links.size());
  if (matrix == nullptr) {
    rux_gateway::SetOutOfMemory(error, args.NetSize);
    return;
  }
  rux::SetStreamState(after);
  output = matrix;
  rux_gateway::FillSymmetricColumns(network.Links, n, mxGetJc(matrix), mxGetIr(matrix), mxGetPr(matrix));
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  rux_gateway::ServeCall(nlhs, plhs, nrhs, prhs, kUsage, MakeSparseNetwork);
}
