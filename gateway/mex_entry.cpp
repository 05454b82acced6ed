// MATLAB entry point: A = rux(NetSize, NLWs, NpLW).
//
// Checks the call, creates the NetSize x NetSize output, lets the generator
// fill a zeroed table of adjacency rows and copies row i of that table into
// column i of the output. mexErrMsgTxt does not return (MATLAB unwinds without
// running destructors), so every call runs inside RunCall, whose resources are
// all released when it returns; only then is an error raised, with a message
// kept in a fixed buffer on the stack.
#include "mex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "rux.h"

#ifdef RUX_FAILURE_INJECTION
// Test builds only: the test's allocator decides which allocations of this
// call fail.
void ArmInjectedFailures();
#endif

namespace {

const char kUsage[] = "Input 3 paras, e.g., A = rux(NetSize, NLWs, NpLW); ...";

struct ErrorText {
  char Text[256] = "";
  void Set(const char* text) { std::snprintf(Text, sizeof Text, "%s", text); }
  bool IsSet() const { return Text[0] != '\0'; }
};

void SetOutOfMemory(ErrorText& error, int64_t NetSize) {
  std::snprintf(error.Text, sizeof error.Text,
                "Out of memory: a network of NetSize = %lld nodes does not fit in the memory available",
                static_cast<long long>(NetSize));
}

// The first element of one input, truncated toward zero. Returns false, with
// the message set, when the input breaks a rule.
bool ReadArgument(const mxArray* input, const char* name, int64_t& value, ErrorText& error) {
  const char* rule = nullptr;
  if (!mxIsDouble(input))
    rule = "must be of class double";
  else if (mxIsComplex(input))
    rule = "must be real, not complex";
  else if (mxIsSparse(input))
    rule = "must not be sparse";
  else if (mxGetNumberOfElements(input) < 1)
    rule = "must have at least one element";
  if (rule == nullptr) {
    const double truncated = std::trunc(mxGetPr(input)[0]);
    if (!std::isfinite(truncated))
      rule = "must be finite";
    else if (truncated < INT32_MIN || truncated > INT32_MAX)
      rule = "must lie in the 32-bit signed range";
    else
      value = static_cast<int64_t>(truncated);
  }
  if (rule == nullptr) return true;
  std::snprintf(error.Text, sizeof error.Text, "%s %s", name, rule);
  return false;
}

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

// The generator's row table: n rows of n zeroed cells, each row an allocation
// of its own, and the table of row pointers handed to GenerateNetwork.
struct AdjacencyRows {
  std::vector<int32_t*> Table;
  std::vector<std::unique_ptr<int32_t[]>> Storage;
};

void AllocateRows(AdjacencyRows& rows, size_t n) {
  rows.Table.assign(n, nullptr);
  rows.Storage.resize(n);
  for (size_t i = 0; i < n; ++i) {
    rows.Storage[i].reset(new int32_t[n]());
    rows.Table[i] = rows.Storage[i].get();
  }
}

// Row i of the table becomes column i of the column-major output, written in
// storage order.
void CopyRowsToColumns(const AdjacencyRows& rows, double* output, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int32_t* row = rows.Table[i];
    double* column = output + i * n;
    for (size_t j = 0; j < n; ++j) column[j] = static_cast<double>(row[j]);
  }
}

void RunCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], ErrorText& error) {
  if (nrhs != 3 || nlhs < 1) {
    error.Set(kUsage);
    return;
  }
  int64_t NetSize = 0, NLWs = 0, NpLW = 0;
  if (!ReadArgument(prhs[0], "NetSize", NetSize, error) || !ReadArgument(prhs[1], "NLWs", NLWs, error) ||
      !ReadArgument(prhs[2], "NpLW", NpLW, error))
    return;
  try {
    const std::string problem = rux::CheckArguments(NetSize, NLWs, NpLW);
    if (!problem.empty()) {
      error.Set(problem.c_str());
      return;
    }
    const size_t n = static_cast<size_t>(NetSize);
    mxArray* output = CreateOutputMatrix(n);
    if (output == nullptr) {
      SetOutOfMemory(error, NetSize);
      return;
    }
    // From here on the host owns the output and releases it if the call fails.
    plhs[0] = output;
    AdjacencyRows rows;
    AllocateRows(rows, n);
    rux::GenerateNetwork(static_cast<int32_t>(NetSize), static_cast<int32_t>(NLWs),
                         static_cast<int32_t>(NpLW), rows.Table.data());
    CopyRowsToColumns(rows, mxGetPr(output), n);
  } catch (const std::bad_alloc&) {
    SetOutOfMemory(error, NetSize);
  } catch (const std::invalid_argument& rejected) {
    error.Set(rejected.what());
  }
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
#ifdef RUX_FAILURE_INJECTION
  ArmInjectedFailures();
#endif
  ErrorText error;
  RunCall(nlhs, plhs, nrhs, prhs, error);
  if (error.IsSet()) mexErrMsgTxt(error.Text);
}
