// A stand-in MEX host for test programs: the part of MATLAB's MEX and MX
// interface that the gateway uses, served by fake_host.cpp. As in MATLAB,
// the error calls do not return and unwinds nothing: it jumps straight back to
// the host, so anything the gateway still held at that moment stays allocated.
#pragma once

#include <cstddef>

#define RUX_MEX_DECLARES_UT_INTERRUPT 1

struct mxArray;
typedef std::size_t mwSize;
typedef std::size_t mwIndex;
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

extern "C" {
double* mxGetPr(const mxArray* array);
mxArray* mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity);
mxArray* mxCreateSparse(mwSize rows, mwSize columns, mwSize nzmax, mxComplexity complexity);
void mxDestroyArray(mxArray* array);
mwIndex* mxGetIr(const mxArray* array);
mwIndex* mxGetJc(const mxArray* array);
bool mxIsDouble(const mxArray* array);
bool mxIsComplex(const mxArray* array);
bool mxIsSparse(const mxArray* array);
std::size_t mxGetNumberOfElements(const mxArray* array);
[[noreturn]] void mexErrMsgTxt(const char* message);
[[noreturn]] void mexErrMsgIdAndTxt(const char* id, const char* format, ...);
// MATLAB's libut: whether the user has pressed Ctrl-C (see fake_host.h).
bool utIsInterruptPending(void);
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
