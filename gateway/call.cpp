// mexErrMsgTxt does not return (the host unwinds without running destructors),
// so a call's work runs inside RunCall, whose resources are all released when
// it returns; only then is the error raised, with the message kept in a fixed
// buffer on the stack.
#include "call.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include <rux/rux.h>

#ifdef RUX_FAILURE_INJECTION
// Test builds only: the test's allocator decides which allocations of this
// call fail.
void ArmInjectedFailures();
#endif

namespace rux_gateway {
namespace {

// The first element of one input, truncated toward zero. Returns false, with
// the message set, when the input breaks a rule.
bool ReadArgument(const mxArray* input, const char* name, int32_t& value, ErrorText& error) {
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
      value = static_cast<int32_t>(truncated);
  }
  if (rule == nullptr) return true;
  std::snprintf(error.Text, sizeof error.Text, "%s %s", name, rule);
  return false;
}

// Returns false, with the message set, when the call is rejected. May throw
// std::bad_alloc.
bool ReadCall(int nlhs, int nrhs, const mxArray* prhs[], const char* usage, CallArguments& args,
              ErrorText& error) {
  if (nrhs != 3 || nlhs < 1) {
    error.Set(usage);
    return false;
  }
  if (!ReadArgument(prhs[0], "NetSize", args.NetSize, error) || !ReadArgument(prhs[1], "NLWs", args.NLWs, error) ||
      !ReadArgument(prhs[2], "NpLW", args.NpLW, error))
    return false;
  const std::string problem = rux::CheckArguments(args.NetSize, args.NLWs, args.NpLW);
  if (problem.empty()) return true;
  error.Set(problem.c_str());
  return false;
}

void RunCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const char* usage, MakeOutput make,
             ErrorText& error) {
  CallArguments args;
  try {
    if (ReadCall(nlhs, nrhs, prhs, usage, args, error)) make(args, plhs[0], error);
  } catch (const std::bad_alloc&) {
    SetOutOfMemory(error, args.NetSize);
  } catch (const std::invalid_argument& rejected) {
    error.Set(rejected.what());
  }
}

}  // namespace

void ErrorText::Set(const char* text) { std::snprintf(Text, sizeof Text, "%s", text); }

void SetOutOfMemory(ErrorText& error, int32_t NetSize) {
  std::snprintf(error.Text, sizeof error.Text,
                "Out of memory: a network of NetSize = %ld nodes does not fit in the memory available",
                static_cast<long>(NetSize));
}

void ServeCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const char* usage, MakeOutput make) {
#ifdef RUX_FAILURE_INJECTION
  ArmInjectedFailures();
#endif
  ErrorText error;
  RunCall(nlhs, plhs, nrhs, prhs, usage, make, error);
  if (error.IsSet()) mexErrMsgTxt(error.Text);
}

}  // namespace rux_gateway
