// MATLAB entry point: A = rux(NetSize, NLWs, NpLW).
//
// Creates the NetSize x NetSize output first, all zeros, then
// lets the generator make the network's link list and writes a 1 at both ends
// of every link straight into the output: besides the output, a call holds
// only memory linear in the nodes and links.
#include "mex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "call.h"
#include <rux/rux.h>

namespace {

const rux_gateway::EntryShape kShape{rux_gateway::kRuxUsage, false, 0};

// NetSize x NetSize doubles, or null when the host cannot provide them. Octave
// raises its own error from inside the creation call when its allocation
// fails; that is turned into this gateway's out-of-memory error as well.
mxArray* CreateOutputMatrix(size_t n) {
  // Hosts compute the byte count in size_t; refuse before it could wrap.
  if (n > SIZE_MAX / sizeof(double) / n) return nullptr;
  try {
#ifdef RUX_HOST_OCTAVE
    return mxCreateUninitNumericMatrix(static_cast<mwSize>(n), static_cast<mwSize>(n), mxDOUBLE_CLASS, mxREAL);
#else
    return mxCreateDoubleMatrix(static_cast<mwSize>(n), static_cast<mwSize>(n), mxREAL);
#endif
  } catch (...) {
    return nullptr;
  }
}

// Octave would write every page of a new matrix before handing it over, which
// for the largest matrices takes seconds that Ctrl-C cannot cut short. Its
// matrix comes uninitialised instead and is zeroed here in slices, with a
// stop check between them.
void ZeroOutputMatrix(double* A, size_t elements, const rux::StopQuery& stop) {
#ifdef RUX_HOST_OCTAVE
  constexpr size_t kSlice = size_t{1} << 23;  // 64 MB
  for (size_t start = 0; start < elements; start += kSlice) {
    if (stop && stop()) throw rux::Interrupted();
    std::fill(A + start, A + std::min(elements, start + kSlice), 0.0);
  }
#else
  (void)A, (void)elements, (void)stop;  // the host's matrix is zeroed already
#endif
}

void MakeDenseNetwork(const rux_gateway::Call& call, mxArray* plhs[], rux_gateway::ErrorText& error) {
  const rux_gateway::CallArguments& args = call.Args;
  const size_t n = static_cast<size_t>(args.NetSize);
  // The matrix and Octave's copy of it must fit together: checked before any
  // of it is made, and again once the network is in (below).
  if (n <= SIZE_MAX / 2 / sizeof(double) / n)
    rux_gateway::EnsureHostOutputFits({n * n * sizeof(double), n * n * sizeof(double)});
  mxArray* matrix = CreateOutputMatrix(n);
  if (matrix == nullptr) {
    rux_gateway::SetOutOfMemory(error, args.NetSize);
    return;
  }
  // In its slot the matrix is destroyed should the call fail (ServeCall).
  plhs[0] = matrix;
  double* A = mxGetPr(matrix);
  ZeroOutputMatrix(A, n * n, call.Options.StopRequested);
  rux::StreamState stream = rux::GetStreamState();
  {
    const rux::Network network = rux::MakeNetwork(args.NetSize, args.NLWs, args.NpLW, stream, call.Options);
    for (const rux::Link& link : network.Links) {
      const size_t low = static_cast<size_t>(link.Low), high = static_cast<size_t>(link.High);
      A[low * n + high] = 1.0;
      A[high * n + low] = 1.0;
    }
  }
  rux_gateway::EnsureHostCopyFits({n * n * sizeof(double)});
  rux_gateway::CommitStream(call, stream);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  rux_gateway::ServeCall(nlhs, plhs, nrhs, prhs, kShape, MakeDenseNetwork);
}
