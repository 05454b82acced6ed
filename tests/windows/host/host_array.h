// The test host's array type and the calls the host program makes into its own
// libmx.dll and libmex.dll besides the MATLAB functions that the module uses.
#ifndef RUX_TEST_HOST_ARRAY_H
#define RUX_TEST_HOST_ARRAY_H

#include <stdbool.h>
#include <stddef.h>

#ifdef RUX_HOST_BUILDING_LIBMX
#define RUX_LIBMX_API __declspec(dllexport)
#else
#define RUX_LIBMX_API __declspec(dllimport)
#endif
#ifdef RUX_HOST_BUILDING_LIBUT
#define RUX_LIBUT_API __declspec(dllexport)
#else
#define RUX_LIBUT_API __declspec(dllimport)
#endif
#ifdef RUX_HOST_BUILDING_LIBMEX
#define RUX_LIBMEX_API __declspec(dllexport)
#else
#define RUX_LIBMEX_API __declspec(dllimport)
#endif

typedef enum { HostDouble, HostInt32, HostChar } HostClass;

// Column-major storage of rows x cols elements of the class's width; imag is
// set only for complex arrays. A sparse array made by mxCreateSparse_700 keeps
// nzmax values in data, their rows in ir and the column starts in jc (cols + 1
// entries); the scalar "sparse:" inputs are stored full, with ir and jc null.
typedef struct mxArray_tag {
  HostClass cls;
  size_t rows, cols;
  bool is_complex, is_sparse;
  void* data;
  double* imag;
  int *ir, *jc;
  size_t nzmax;
  unsigned long serial;  // creation order, from 1
  struct mxArray_tag *prev, *next;
} mxArray;

typedef void (*MexFunction)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

// libmx.dll. Every array stays on a list of live arrays until it is freed, so
// the host can tell which ones a call created.
RUX_LIBMX_API mxArray* HostNewArray(HostClass cls, size_t rows, size_t cols, bool is_complex,
                                    bool is_sparse);
RUX_LIBMX_API unsigned long HostLastSerial(void);
// Frees every live array created after the one with the given serial and
// returns how many there were.
RUX_LIBMX_API int HostFreeArraysAfter(unsigned long serial);
// How many live arrays were created after the one with the given serial.
RUX_LIBMX_API int HostLiveArraysAfter(unsigned long serial);

// libmex.dll. Calls fn as MATLAB calls mexFunction. Returns true when it
// returned normally, false when it raised an error, whose text HostLastError
// then gives, and HostLastErrorId its identifier (empty for mexErrMsgTxt).
RUX_LIBMEX_API bool HostCallMex(MexFunction fn, int nlhs, mxArray* plhs[], int nrhs,
                                const mxArray* prhs[]);
RUX_LIBMEX_API const char* HostLastError(void);
RUX_LIBMEX_API const char* HostLastErrorId(void);

// libut.dll. utIsInterruptPending answers true from its polls-th call on,
// counted from this call; 0 never. HostInterruptPolls tells how often it has
// been called since.
RUX_LIBUT_API void HostSetInterruptAfterPolls(long polls);
RUX_LIBUT_API long HostInterruptPolls(void);

#endif
