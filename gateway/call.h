// What every MEX entry of the project does with a call: check its shape, read
// its three inputs, let the entry make its output and turn every failure into
// an error raised only once everything the call held is released.
#pragma once

#include <cstdint>

#include "mex.h"

namespace rux_gateway {

struct ErrorText {
  char Text[256] = "";
  void Set(const char* text);
  bool IsSet() const { return Text[0] != '\0'; }
};

void SetOutOfMemory(ErrorText& error, int32_t NetSize);

struct CallArguments {
  int32_t NetSize = 0;
  int32_t NLWs = 0;
  int32_t NpLW = 0;
};

// Makes the output of one accepted call and stores it in output (slot 1), or
// sets error. May throw what the generator throws.
using MakeOutput = void (*)(const CallArguments& args, mxArray*& output, ErrorText& error);

// The whole of a mexFunction. The call needs exactly 3 inputs and at least 1
// output (otherwise the error is usage). Each input's first element, truncated
// toward zero, is used; the input must be a real, non-sparse double array with
// an element, and the three values must pass the generator's own rules.
void ServeCall(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[], const char* usage, MakeOutput make);

}  // namespace rux_gateway
