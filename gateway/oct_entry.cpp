// Octave's native entry point for A = rux(NetSize, NLWs, NpLW): the same call
// as the MEX module (the same rules, messages, identifiers, interrupt, random
// stream and help), built as rux.oct through Octave's own C++ interface.
//
// A MEX function's result reaches Octave as a second block of the matrix's
// size, which a dense result of several GB may not find room for. Here the
// matrix is allocated once, with the allocator of Octave's own arrays, zeroed
// in slices with a stop check between them, filled, and handed to Octave as
// the storage of the returned array: the call never needs more than the
// matrix and memory linear in the links.
#include <octave/oct.h>
#include <octave/quit.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "host_interrupt.h"
#include "entry_rules.h"
#include "oct_help.h"
#include <rux/rux.h>
#include <rux/threads.h>

namespace {

// The allocator that Octave's double arrays release their storage with.
template <typename A>
struct AllocatorOf;
template <typename T, typename Alloc>
struct AllocatorOf<Array<T, Alloc>> {
  using type = Alloc;
};
using MatrixAllocator = AllocatorOf<Array<double>>::type;

// The storage of the result until Octave's array takes it over.
struct MatrixStorage {
  MatrixAllocator Allocator;
  double* Data = nullptr;
  size_t Elements = 0;
  MatrixStorage(const MatrixStorage&) = delete;
  MatrixStorage& operator=(const MatrixStorage&) = delete;
  explicit MatrixStorage(size_t elements) : Data(Allocator.allocate(elements)), Elements(elements) {}
  ~MatrixStorage() {
    if (Data != nullptr) Allocator.deallocate(Data, Elements);
  }
  double* Release() { return std::exchange(Data, nullptr); }
};

struct CallError {
  const char* Id = nullptr;
  std::string Text;
  void Set(const char* id, std::string text) {
    Id = id;
    Text = std::move(text);
  }
};

// The first element of one input, truncated toward zero, by the rules of the
// MEX module; the message names the argument and the rule.
bool ReadArgument(const octave_value& input, const char* name, int32_t& value, CallError& error) {
  const char* rule = nullptr;
  if (!input.is_double_type())
    rule = "must be of class double";
  else if (input.iscomplex())
    rule = "must be real, not complex";
  else if (input.issparse())
    rule = "must not be sparse";
  else if (input.numel() < 1)
    rule = "must have at least one element";
  if (rule == nullptr) rule = rux_gateway::TruncatedArgument(input.array_value()(0), value);
  if (rule == nullptr) return true;
  error.Set(rux_gateway::kBadArgumentId, std::string(name) + " " + rule);
  return false;
}

void ZeroInSlices(double* A, size_t elements, const rux::StopQuery& stop) {
  constexpr size_t kSlice = size_t{1} << 23;  // 64 MB
  for (size_t start = 0; start < elements; start += kSlice) {
    if (stop && stop()) throw rux::Interrupted();
    std::fill(A + start, A + std::min(elements, start + kSlice), 0.0);
  }
}

// The whole call; returns the matrix, or an undefined value with error set.
// NetSize is set as soon as it is read, for the out-of-memory message.
octave_value MakeDenseNetwork(const octave_value_list& args, int nargout, int32_t& NetSize, CallError& error) {
  if (args.length() != 3 || nargout < 1) {
    error.Set(rux_gateway::kUsageId, rux_gateway::kRuxUsage);
    return octave_value();
  }
  int32_t NLWs = 0, NpLW = 0;
  if (!ReadArgument(args(0), "NetSize", NetSize, error) || !ReadArgument(args(1), "NLWs", NLWs, error) ||
      !ReadArgument(args(2), "NpLW", NpLW, error))
    return octave_value();
  const std::string problem = rux::CheckArguments(NetSize, NLWs, NpLW);
  if (!problem.empty()) {
    error.Set(rux_gateway::kBadArgumentId, problem);
    return octave_value();
  }
  const rux::StopQuery stop = rux_gateway::HostStopQuery();
  rux::GenerateOptions options;
  options.StopRequested = stop;
  // A bad RUX_THREADS is refused here, with the arguments, before the matrix
  // is allocated.
  options.Threads = rux::ResolveThreadCount(0);
  // An interrupt that came before the call started stops it as well.
  if (rux_gateway::HostInterruptPending()) throw rux::Interrupted();
  const size_t n = static_cast<size_t>(NetSize);
  if (n > SIZE_MAX / sizeof(double) / n) throw std::bad_alloc();
  MatrixStorage storage(n * n);
  ZeroInSlices(storage.Data, n * n, stop);
  rux::StreamState stream = rux::GetStreamState();
  {
    const rux::Network network = rux::MakeNetwork(NetSize, NLWs, NpLW, stream, options);
    for (const rux::Link& link : network.Links) {
      const size_t low = static_cast<size_t>(link.Low), high = static_cast<size_t>(link.High);
      storage.Data[low * n + high] = 1.0;
      storage.Data[high * n + low] = 1.0;
    }
  }
  // A pending interrupt still ends the call: Octave would otherwise act on
  // it after the call, with the stream moved.
  if (rux_gateway::HostInterruptPending()) throw rux::Interrupted();
  const dim_vector size(static_cast<octave_idx_type>(n), static_cast<octave_idx_type>(n));
  // From here on Octave's array owns the storage; nothing below can fail.
  NDArray A(Array<double>(storage.Release(), size, storage.Allocator));
  rux::SetStreamState(stream);
  return octave_value(A);
}

}  // namespace

DEFUN_DLD(rux, args, nargout, kRuxHelp) {
  CallError error;
  octave_value A;
  int32_t NetSize = 0;
  try {
    A = MakeDenseNetwork(args, nargout, NetSize, error);
  } catch (const std::bad_alloc&) {
    char text[160];
    std::snprintf(text, sizeof text, rux_gateway::kOutOfMemoryFormat, static_cast<long>(NetSize));
    error.Set(rux_gateway::kOutOfMemoryId, text);
  } catch (const rux::Interrupted&) {
    error.Set(rux_gateway::kInterruptedId, "interrupted");
  } catch (const std::invalid_argument& rejected) {
    error.Set(rux_gateway::kBadArgumentId, rejected.what());
  }
  // Raised once everything the call held is released; "%s" keeps the text
  // from being read as a format.
  if (error.Id != nullptr) error_with_id(error.Id, "rux: %s", error.Text.c_str());
  return ovl(A);
}
