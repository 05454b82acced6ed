// What every MEX entry of the project does with a call: check its shape, read
// its inputs, let the entry make its outputs and turn every failure into an
// error raised only once everything the call held is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "entry_rules.h"
#include "mex.h"
#include <rux/rux.h>

namespace rux_gateway {


struct ErrorText {
  const char* Id = "";
  char Text[256] = "";
  void Set(const char* id, const char* text);
  bool IsSet() const { return Text[0] != '\0'; }
};

void SetOutOfMemory(ErrorText& error, int32_t NetSize);

// The shape of the calls an entry accepts: the usage message, the inputs
// beyond the three arguments (a stream state, at most one) and the most
// outputs it sets.
struct EntryShape {
  const char* Usage;
  bool TakesStreamState;
  int MaxOutputs;  // 0: any number of outputs is accepted, only slot 1 is set
};

struct CallArguments {
  int32_t NetSize = 0;
  int32_t NLWs = 0;
  int32_t NpLW = 0;
  // The call's own stream state (a fourth input), when it gave one.
  bool HasStreamState = false;
  rux::StreamState StreamState = rux::LoadStreamState;
};

struct Call {
  CallArguments Args;
  int OutputCount = 0;  // outputs asked for
  rux::GenerateOptions Options;
};

// Makes the outputs of one accepted call in plhs, or sets error. May throw
// what the generator throws. The module stream moves only once nothing can
// fail any more; see CommitStream.
using MakeOutputs = void (*)(const Call& call, mxArray* plhs[], ErrorText& error);

// The whole of a mexFunction. The call needs the three arguments (and, for an
// entry that takes one, an optional stream state) and at least one output;
// otherwise the error is usage. Each argument's first element, truncated
// toward zero, is used; the input must be a real, non-sparse double array with
// an element, and the three values must pass the generator's own rules.
void ServeCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const EntryShape& shape,
               MakeOutputs make);

// Octave copies each output after the module returns, and raises its own
// error, outside the module, when that copy does not fit. Before the stream
// moves, an entry reserves the blocks of that copy all at once and releases
// them; on any other host this does nothing. Throws std::bad_alloc when they
// do not fit.
void EnsureHostCopyFits(std::initializer_list<size_t> blocks);

// The same check for an output, made just before the entry asks Octave for it
// (on other hosts it does nothing), so that Octave is never asked for memory it
// cannot give: its mxCreateSparse allocates a sparse matrix's three arrays one
// after another and, when a later one cannot be had, raises its error without
// releasing the earlier ones, which stay allocated for the rest of the session.
void EnsureHostOutputFits(std::initializer_list<size_t> blocks);

// The last step of a successful call: a pending interrupt still ends it (the
// host would otherwise act on it after the call, with the stream moved);
// otherwise the module stream takes the state after the call, unless the
// call brought its own.
void CommitStream(const Call& call, const rux::StreamState& after);

}  // namespace rux_gateway
