// The part of MATLAB's MEX and MX interface that the rux gateway uses, for the
// Windows builds (rux.mexw64, rux.mexw32, ruxsparse.mexw64, ruxsparse.mexw32). Written for this project from the
// documented behaviour of the calls; the functions live in MATLAB's libmx.dll,
// libmex.dll and libut.dll and are reached through import libraries made from
// libmx.def, libmex.def and libut.def at build time.
//
// Sizes are 32-bit: mxCreateDoubleMatrix is bound to mxCreateDoubleMatrix_700,
// the variant that takes int sizes, as MATLAB's compatible-array-dims mode does;
// the sparse calls likewise to their _700 variants, whose row indices and
// column starts are int arrays (so a sparse result holds at most 2^31 - 1
// entries, which the gateway checks before it asks for one).
#ifndef RUX_WINDOWS_MEX_H
#define RUX_WINDOWS_MEX_H

#include <stddef.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Opaque: only MATLAB knows what is inside.
typedef struct mxArray_tag mxArray;

typedef int mwSize;
typedef int mwIndex;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

// libmx.dll
__declspec(dllimport) double* mxGetPr(const mxArray* pa);
__declspec(dllimport) mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity flag);
__declspec(dllimport) void mxDestroyArray(mxArray* pa);
__declspec(dllimport) bool mxIsDouble(const mxArray* pa);
__declspec(dllimport) bool mxIsComplex(const mxArray* pa);
__declspec(dllimport) bool mxIsSparse(const mxArray* pa);
__declspec(dllimport) size_t mxGetNumberOfElements(const mxArray* pa);
// An m x n sparse matrix with room for nzmax entries: its values (mxGetPr),
// the row of each entry (mxGetIr) and, per column j, the position of its
// first entry, with the entry count at position n (mxGetJc).
__declspec(dllimport) mxArray* mxCreateSparse_700(mwSize m, mwSize n, mwSize nzmax, mxComplexity flag);
__declspec(dllimport) mwIndex* mxGetIr_700(const mxArray* pa);
__declspec(dllimport) mwIndex* mxGetJc_700(const mxArray* pa);

// libmex.dll. Raises a MATLAB error with an identifier ("component:mnemonic")
// that scripts can test and a message given as a printf format: control goes
// back to MATLAB and never returns to the caller.
__declspec(dllimport) __attribute__((noreturn)) void mexErrMsgIdAndTxt(const char* id, const char* format, ...);

// libut.dll. True while the user has pressed Ctrl-C and MATLAB has not yet
// acted on it.
__declspec(dllimport) bool utIsInterruptPending(void);

// The module's only export, called by MATLAB for every call of the function.
__declspec(dllexport) void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef __cplusplus
}
#endif

#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700
#define mxCreateSparse mxCreateSparse_700
#define mxGetIr mxGetIr_700
#define mxGetJc mxGetJc_700

#endif
