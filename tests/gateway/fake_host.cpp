/*
 * Runs mexFunction under a setjmp and serves its host calls from state shared at file level.
 * CallMex clears the message and the table of created arrays, sets the jump target and calls the
 * entry. Meanwhile the mxCreate functions enter each new array in the table and mxDestroyArray
 * takes it out. An error call stores its text and jumps back to CallMex, which deletes what the
 * table still lists. Error calls therefore need a CallMex in progress, whereas the refusal and
 * interrupt settings outlast a call until they are set again.
 */
#include "fake_host.h"

#include "injected_failures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

OutputRefusal Refusal = OutputRefusal::None;
std::jmp_buf ErrorJump;
char ErrorMessage[512];
char ErrorId[128];
long InterruptAt = 0;
long Polls = 0;
// A fixed table, so that the host itself holds no allocation between calls.
mxArray* CreatedInCall[8];
std::size_t CreatedCount = 0;
std::size_t LeftByFailedCall = 0;

// An empty array of the given size, or the refusal that SetOutputRefusal asked
// for.
std::unique_ptr<mxArray> NewArray(mwSize rows, mwSize columns) {
  if (Refusal == OutputRefusal::ReturnNull) return nullptr;
  if (Refusal == OutputRefusal::EndCall) mexErrMsgTxt(kHostOutOfMemory);
  // A ninth array alive in one call is refused here too, which is why Register can store without a
  // bounds check.
  if (Refusal == OutputRefusal::Throw || CreatedCount == std::size(CreatedInCall))
    throw std::runtime_error(kHostOutOfMemory);
  auto array = std::make_unique<mxArray>();
  array->Rows = rows;
  array->Columns = columns;
  return array;
}

// The host owns what a call creates until the call hands it back.
mxArray* Register(std::unique_ptr<mxArray> array) {
  CreatedInCall[CreatedCount++] = array.get();
  return array.release();
}

}  // namespace

void SetOutputRefusal(OutputRefusal refusal) { Refusal = refusal; }

void SetInterruptAfterPolls(long polls) {
  InterruptAt = polls;
  Polls = 0;
}

long InterruptPolls() { return Polls; }

std::unique_ptr<mxArray> Scalar(double value) {
  auto array = std::make_unique<mxArray>();
  array->Data = {value};
  array->Rows = array->Columns = 1;
  return array;
}

std::size_t ArraysLeftByFailedCall() { return LeftByFailedCall; }

extern "C" {

double* mxGetPr(const mxArray* array) { return const_cast<double*>(array->Data.data()); }

mxArray* mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity) {
  auto array = NewArray(rows, columns);
  if (array == nullptr) return nullptr;
  // If this allocation throws, the array is not yet in the table and the unique_ptr frees it
  // during unwinding.
  array->Data.assign(rows * columns, 0.0);
  return Register(std::move(array));
}

mxArray* mxCreateSparse(mwSize rows, mwSize columns, mwSize nzmax, mxComplexity) {
  auto array = NewArray(rows, columns);
  if (array == nullptr) return nullptr;
  array->Data.assign(nzmax, 0.0);
  array->Ir.assign(nzmax, 0);
  array->Jc.assign(columns + 1, 0);
  array->Sparse = true;
  return Register(std::move(array));
}

void mxDestroyArray(mxArray* array) {
  if (array == nullptr) return;
  const auto end = CreatedInCall + CreatedCount;
  const auto found = std::find(CreatedInCall, end, array);
  if (found != end) {
    // Closes the gap and keeps the order: removing b from a, b, c leaves a, c and a count of 2.
    // Without this, CallMex would delete the array a second time after an error.
    std::copy(found + 1, end, found);
    --CreatedCount;
  }
  delete array;
}

mwIndex* mxGetIr(const mxArray* array) { return const_cast<mwIndex*>(array->Ir.data()); }
mwIndex* mxGetJc(const mxArray* array) { return const_cast<mwIndex*>(array->Jc.data()); }

bool mxIsDouble(const mxArray* array) { return array->Double; }
bool mxIsComplex(const mxArray* array) { return array->Complex; }
bool mxIsSparse(const mxArray* array) { return array->Sparse; }
// For a sparse array this is nzmax, not Rows * Columns.
std::size_t mxGetNumberOfElements(const mxArray* array) { return array->Data.size(); }

void mexErrMsgTxt(const char* message) {
  std::snprintf(ErrorMessage, sizeof ErrorMessage, "%s", message);
  // Clears the identifier of an earlier error, which CallMex would otherwise report with this
  // message.
  ErrorId[0] = '\0';
  std::longjmp(ErrorJump, 1);
}

void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(ErrorMessage, sizeof ErrorMessage, format, arguments);
  va_end(arguments);
  std::snprintf(ErrorId, sizeof ErrorId, "%s", id);
  std::longjmp(ErrorJump, 1);
}

bool utIsInterruptPending(void) {
  ++Polls;
  return InterruptAt > 0 && Polls >= InterruptAt;
}

}  // extern "C"

CallResult CallMex(int nlhs, const std::vector<const mxArray*>& inputs) {
  CallResult result;
  // One slot exists even when nlhs is 0, because a MEX entry may still set plhs[0] then.
  std::vector<mxArray*> outputs(nlhs > 0 ? nlhs : 1, nullptr);
  ErrorMessage[0] = '\0';
  CreatedCount = 0;
  // Nothing with a destructor is created between here and the jump back.
  const bool raised = setjmp(ErrorJump) != 0;
  if (!raised)
    mexFunction(nlhs, outputs.data(), static_cast<int>(inputs.size()), const_cast<const mxArray**>(inputs.data()));
  // Comes before the result is filled, so that an injected failure cannot hit the host's own
  // strings and vector.
  DisarmInjectedFailures();
  LeftByFailedCall = raised ? CreatedCount : 0;
  if (raised) {
    for (std::size_t k = 0; k < CreatedCount; ++k) delete CreatedInCall[k];
    result.Error = ErrorMessage;
    result.ErrorId = ErrorId;
  } else {
    for (mxArray* output : outputs) result.Outputs.emplace_back(output);
  }
  CreatedCount = 0;
  return result;
}
