// The test side of the stand-in MEX host (fake_mex/mex.h).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "mex.h"

struct mxArray {
  std::vector<double> Data;  // a sparse array's nonzero values (nzmax of them)
  std::vector<mwIndex> Ir;   // sparse only: row of each nonzero, nzmax entries
  std::vector<mwIndex> Jc;   // sparse only: start of each column, Columns + 1 entries
  std::size_t Rows = 0;
  std::size_t Columns = 0;
  bool Double = true;
  bool Complex = false;
  bool Sparse = false;
};

// How the host's mxCreateDoubleMatrix and mxCreateSparse answer: normally, by
// returning null, by throwing (Octave raises its error from inside) or by
// ending the call with an error of its own (MATLAB, when memory runs out).
enum class OutputRefusal { None, ReturnNull, Throw, EndCall };
constexpr char kHostOutOfMemory[] = "host: out of memory";
void SetOutputRefusal(OutputRefusal refusal);

std::unique_ptr<mxArray> Scalar(double value);

// utIsInterruptPending answers true from its polls-th call on (counted from
// this call); 0 never.
void SetInterruptAfterPolls(long polls);
// The calls of utIsInterruptPending since SetInterruptAfterPolls.
long InterruptPolls();

struct CallResult {
  std::string Error;  // empty when the call returned normally
  std::string ErrorId;  // the identifier, when the error came with one
  std::vector<std::unique_ptr<mxArray>> Outputs;
};

// Calls mexFunction as MATLAB would: on an error, every array the call
// created is destroyed and only the message comes back.
CallResult CallMex(int nlhs, const std::vector<const mxArray*>& inputs);

// The arrays that the last call, when it ended with an error, had created and
// not destroyed (the host destroys them, as MATLAB does; Octave need not).
std::size_t ArraysLeftByFailedCall();
