// The host's error call does not return (the host unwinds without running
// destructors), so a call's work runs inside RunCall, whose resources are all
// released when it returns; only then is the error raised, with the message
// kept in a fixed buffer on the stack.
#include "call.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "host_interrupt.h"
#include <rux/threads.h>

#ifdef RUX_FAILURE_INJECTION
// Test builds only: the test's allocator decides which allocations of this
// call fail.
void ArmInjectedFailures();
#endif

namespace rux_gateway {
namespace {

// Returns the rule a stream-state or argument input breaks before its values
// are read, or null.
const char* ShapeRule(const mxArray* input) {
  if (!mxIsDouble(input)) return "must be of class double";
  if (mxIsComplex(input)) return "must be real, not complex";
  if (mxIsSparse(input)) return "must not be sparse";
  return nullptr;
}

// The first element of one input, truncated toward zero. Returns false, with
// the message set, when the input breaks a rule.
bool ReadArgument(const mxArray* input, const char* name, int32_t& value, ErrorText& error) {
  const char* rule = ShapeRule(input);
  if (rule == nullptr && mxGetNumberOfElements(input) < 1) rule = "must have at least one element";
  if (rule == nullptr) rule = TruncatedArgument(mxGetPr(input)[0], value);
  if (rule == nullptr) return true;
  std::snprintf(error.Text, sizeof error.Text, "%s %s", name, rule);
  error.Id = kBadArgumentId;
  return false;
}

// A stream state input: two doubles [Seed RandState], whole numbers, Seed in
// the range CheckStreamState accepts and RandState in 0 .. 2^32 - 1, as the
// command-line tool prints and takes them.
bool ReadStreamState(const mxArray* input, rux::StreamState& state, ErrorText& error) {
  const char* rule = ShapeRule(input);
  if (rule == nullptr && mxGetNumberOfElements(input) != 2) rule = "must have two elements, [Seed RandState]";
  if (rule == nullptr) {
    const double seed = mxGetPr(input)[0], randState = mxGetPr(input)[1];
    if (!(seed >= 0 && seed <= 2147483646.0 && seed == std::trunc(seed)))
      rule = "must have a Seed that is a whole number in 0 .. 2147483646";
    else if (!(randState >= 0 && randState <= 4294967295.0 && randState == std::trunc(randState)))
      rule = "must have a RandState that is a whole number in 0 .. 4294967295";
    else
      state = {static_cast<uint32_t>(seed), static_cast<uint32_t>(randState)};
  }
  if (rule == nullptr) return true;
  std::snprintf(error.Text, sizeof error.Text, "state0 %s", rule);
  error.Id = kBadArgumentId;
  return false;
}

bool ShapeAccepted(int nlhs, int nrhs, const EntryShape& shape) {
  const bool inputsAccepted = nrhs == 3 || (shape.TakesStreamState && nrhs == 4);
  const bool outputsAccepted = nlhs >= 1 && (shape.MaxOutputs == 0 || nlhs <= shape.MaxOutputs);
  return inputsAccepted && outputsAccepted;
}

// Returns false, with the message set, when the call is rejected. May throw
// std::bad_alloc, and std::invalid_argument for a bad RUX_THREADS.
bool ReadCall(int nlhs, int nrhs, const mxArray* prhs[], const EntryShape& shape, Call& call, ErrorText& error) {
  if (!ShapeAccepted(nlhs, nrhs, shape)) {
    error.Set(kUsageId, shape.Usage);
    return false;
  }
  CallArguments& args = call.Args;
  if (!ReadArgument(prhs[0], "NetSize", args.NetSize, error) || !ReadArgument(prhs[1], "NLWs", args.NLWs, error) ||
      !ReadArgument(prhs[2], "NpLW", args.NpLW, error))
    return false;
  const std::string problem = rux::CheckArguments(args.NetSize, args.NLWs, args.NpLW);
  if (!problem.empty()) {
    error.Set(kBadArgumentId, problem.c_str());
    return false;
  }
  if (nrhs == 4) {
    if (!ReadStreamState(prhs[3], args.StreamState, error)) return false;
    args.HasStreamState = true;
  }
  // RUX_THREADS is read once, here, with the other arguments: a bad value is
  // refused before any output is made.
  call.Options.Threads = rux::ResolveThreadCount(0);
  call.OutputCount = nlhs;
  call.Options.StopRequested = HostStopQuery();
  return true;
}

void RunCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const EntryShape& shape, MakeOutputs make,
             ErrorText& error) {
  Call call;
  try {
    if (!ReadCall(nlhs, nrhs, prhs, shape, call, error)) return;
    // An interrupt that came before the call started stops it as well.
    if (HostInterruptPending()) throw rux::Interrupted();
    make(call, plhs, error);
  } catch (const std::bad_alloc&) {
    SetOutOfMemory(error, call.Args.NetSize);
  } catch (const rux::Interrupted&) {
    error.Set(kInterruptedId, "interrupted");
  } catch (const std::invalid_argument& rejected) {
    error.Set(kBadArgumentId, rejected.what());
  }
}

#ifdef RUX_HOST_OCTAVE
// Reserved, never touched, then released: what counts is that the host's
// allocator can still hand out these blocks together. The empty asm keeps the
// compiler from dropping the unused allocations.
void ReserveTogether(std::initializer_list<size_t> blocks) {
  std::vector<std::unique_ptr<char[]>> reserved;
  reserved.reserve(blocks.size());
  for (const size_t bytes : blocks) {
    reserved.emplace_back(new char[bytes]);
    asm volatile("" : : "r"(reserved.back().get()) : "memory");
  }
}
#endif

}  // namespace

void ErrorText::Set(const char* id, const char* text) {
  Id = id;
  std::snprintf(Text, sizeof Text, "%s", text);
}

void SetOutOfMemory(ErrorText& error, int32_t NetSize) {
  error.Id = kOutOfMemoryId;
  std::snprintf(error.Text, sizeof error.Text, kOutOfMemoryFormat, static_cast<long>(NetSize));
}

void EnsureHostCopyFits(std::initializer_list<size_t> blocks) {
#ifdef RUX_HOST_OCTAVE
  ReserveTogether(blocks);
#else
  (void)blocks;
#endif
}

void EnsureHostOutputFits(std::initializer_list<size_t> blocks) {
#ifdef RUX_HOST_OCTAVE
  ReserveTogether(blocks);
#else
  (void)blocks;
#endif
}

void CommitStream(const Call& call, const rux::StreamState& after) {
  if (HostInterruptPending()) throw rux::Interrupted();
  if (!call.Args.HasStreamState) rux::SetStreamState(after);
}

void ServeCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const EntryShape& shape,
               MakeOutputs make) {
#ifdef RUX_FAILURE_INJECTION
  ArmInjectedFailures();
#endif
  // The host always passes at least one slot. The slots start empty, and a
  // call that fails destroys what it put in them before it raises its error:
  // a host need not release the outputs of a failed call (Octave keeps a
  // sparse matrix's data), and a late failure would leave them behind.
  const int slots = nlhs > 1 ? nlhs : 1;
  for (int k = 0; k < slots; ++k) plhs[k] = nullptr;
  ErrorText error;
  RunCall(nlhs, plhs, nrhs, prhs, shape, make, error);
  if (!error.IsSet()) return;
  for (int k = 0; k < slots; ++k) {
    if (plhs[k] != nullptr) mxDestroyArray(plhs[k]);
    plhs[k] = nullptr;
  }
  // The text goes through "%s": it is never read as a format.
  mexErrMsgIdAndTxt(error.Id, "%s", error.Text);
}

}  // namespace rux_gateway
