// MATLAB entry point: A = rux(NetSize, NLWs, NpLW).
//
// Creates the NetSize x NetSize output first (the host zero-fills it), then
// lets the generator make the network's link list and writes a 1 at both ends
// of every link straight into the output: besides the output, a call holds
// only memory linear in the nodes and links.
#include "mex.h"

#include <cstddef>
#include <cstdint>

#include "call.h"
#include <rux/rux.h>

namespace {

const char kUsage[] = "Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ...";

// NetSize x NetSize doubles, or null when the host cannot provide them. Octave
// raises its own error from inside mxCreateDoubleMatrix when its allocation
// fails; that is turned into this gateway's out-of-memory error as well.
mxArray* CreateOutputMatrix(size_t n) {
  // Hosts compute the byte count in size_t; refuse before it could wrap.
  if (n > SIZE_MAX / sizeof(double) / n) return nullptr;
  try {
    return mxCreateDoubleMatrix(static_cast<mwSize>(n), static_cast<mwSize>(n), mxREAL);
  } catch (...) {
    return nullptr;
  }
}

void MakeDenseNetwork(const rux_gateway::CallArguments& args, mxArray*& output, rux_gateway::ErrorText& error) {
  const size_t n = static_cast<size_t>(args.NetSize);
  mxArray* matrix = CreateOutputMatrix(n);
  if (matrix == nullptr) {
    rux_gateway::SetOutOfMemory(error, args.NetSize);
    return;
  }
  // From here on the host owns the matrix and releases it if the call fails.
  output = matrix;
  const rux::Network network = rux::GenerateNetworkLinks(args.NetSize, args.NLWs, args.NpLW);
  double* A = mxGetPr(matrix);
  for (const rux::Link& link : network.Links) {
    const size_t low = static_cast<size_t>(link.Low), high = static_cast<size_t>(link.High);
    A[low * n + high] = 1.0;
    A[high * n + low] = 1.0;
  }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  rux_gateway::ServeCall(nlhs, plhs, nrhs, prhs, kUsage, MakeDenseNetwork);
}
