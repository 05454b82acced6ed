// The test host's libmx.dll: the MX functions the module uses, over the host's
// own array type.
#define RUX_HOST_BUILDING_LIBMX
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "host_array.h"

// The creators below depend on this call not returning: it copies the text, then jumps back into
// HostCallMex, so no null array reaches their return statements.
void mexErrMsgTxt(const char* message) __attribute__((noreturn));
__declspec(dllimport) void mexErrMsgTxt(const char* message);

// The largest matrix the host hands out. MATLAB raises its out-of-memory
// error when it cannot make a matrix; the host does the same above this size.
static const uint64_t kMaxArrayBytes = 1ull << 30;

// Sentinel of a circular list. An empty list points at itself, so linking and unlinking need no
// null checks.
static mxArray live_arrays = {.prev = &live_arrays, .next = &live_arrays};
// Serials are not reused after a free. The first array gets 1, so passing 0 to the functions below
// selects every live array.
static unsigned long last_serial;

static size_t ElementSize(HostClass cls) {
  switch (cls) {
    case HostDouble: return sizeof(double);
    case HostInt32: return sizeof(int32_t);
    case HostChar: return sizeof(uint16_t);
  }
  return 1;
}

// The array must already be linked, as its neighbours are written first. Full arrays have null ir
// and jc, which free ignores.
static void FreeArray(mxArray* a) {
  a->prev->next = a->next;
  a->next->prev = a->prev;
  free(a->data);
  free(a->imag);
  free(a->ir);
  free(a->jc);
  free(a);
}

mxArray* HostNewArray(HostClass cls, size_t rows, size_t cols, bool is_complex, bool is_sparse) {
  const size_t count = rows * cols;
  mxArray* a = calloc(1, sizeof *a);
  if (!a) return NULL;
  a->cls = cls;
  a->rows = rows;
  a->cols = cols;
  a->is_complex = is_complex;
  a->is_sparse = is_sparse;
  // calloc(0, ...) may give NULL; keep a real block so NULL means failure.
  a->data = calloc(count ? count : 1, ElementSize(cls));
  a->imag = is_complex ? calloc(count ? count : 1, sizeof(double)) : NULL;
  // The array is not on the list yet and its links are still null, so FreeArray cannot be used
  // here.
  if (!a->data || (is_complex && !a->imag)) {
    free(a->data);
    free(a->imag);
    free(a);
    return NULL;
  }
  // A failed creation uses up no serial. Appending at the tail keeps the list in ascending serial
  // order.
  a->serial = ++last_serial;
  a->prev = live_arrays.prev;
  a->next = &live_arrays;
  live_arrays.prev->next = a;
  live_arrays.prev = a;
  return a;
}

unsigned long HostLastSerial(void) { return last_serial; }

int HostFreeArraysAfter(unsigned long serial) {
  int freed = 0;
  for (mxArray *a = live_arrays.next, *next; a != &live_arrays; a = next) {
    // Read the link before FreeArray releases the node that holds it.
    next = a->next;
    if (a->serial > serial) {
      FreeArray(a);
      ++freed;
    }
  }
  return freed;
}

int HostLiveArraysAfter(unsigned long serial) {
  int live = 0;
  for (const mxArray* a = live_arrays.next; a != &live_arrays; a = a->next) live += a->serial > serial;
  return live;
}

__declspec(dllexport) double* mxGetPr(const mxArray* pa) {
  // Like MATLAB: no data pointer for an empty full array; a sparse one always
  // has room for its values.
  if (pa->ir) return (double*)pa->data;
  return pa->rows * pa->cols == 0 ? NULL : (double*)pa->data;
}

__declspec(dllexport) mxArray* mxCreateDoubleMatrix_700(int m, int n, int complexity) {
  static char message[160];
  if (m < 0 || n < 0) {
    snprintf(message, sizeof message, "host: mxCreateDoubleMatrix_700 called with size %d x %d", m, n);
    mexErrMsgTxt(message);
  }
  // A real 10000 x 10000 matrix takes 800,000,000 bytes and passes the limit; a complex one takes
  // twice that and is refused.
  const uint64_t bytes = (uint64_t)m * (uint64_t)n * sizeof(double) * (complexity ? 2 : 1);
  mxArray* a = bytes > kMaxArrayBytes ? NULL : HostNewArray(HostDouble, m, n, complexity != 0, false);
  if (!a) {
    snprintf(message, sizeof message, "Out of memory: the host cannot make a %d x %d matrix.", m, n);
    mexErrMsgTxt(message);
  }
  return a;
}

__declspec(dllexport) void mxDestroyArray(mxArray* pa) {
  if (pa) FreeArray(pa);
}

__declspec(dllexport) bool mxIsDouble(const mxArray* pa) { return pa->cls == HostDouble; }
__declspec(dllexport) bool mxIsComplex(const mxArray* pa) { return pa->is_complex; }
__declspec(dllexport) bool mxIsSparse(const mxArray* pa) { return pa->is_sparse; }
__declspec(dllexport) size_t mxGetNumberOfElements(const mxArray* pa) { return pa->rows * pa->cols; }

__declspec(dllexport) mxArray* mxCreateSparse_700(int m, int n, int nzmax, int complexity) {
  static char message[160];
  if (m < 0 || n < 0 || nzmax < 0) {
    snprintf(message, sizeof message, "host: mxCreateSparse_700 called with size %d x %d, room %d", m, n, nzmax);
    mexErrMsgTxt(message);
  }
  // At least one slot, so nzmax 0 is stored as 1.
  const size_t room = nzmax > 0 ? (size_t)nzmax : 1;
  // Each slot costs 12 bytes when real and 20 when complex. The column starts are not counted.
  const uint64_t bytes = (uint64_t)room * (sizeof(double) * (complexity ? 2 : 1) + sizeof(int));
  // Made as 1 x room so that the value blocks hold room elements; the real dimensions replace
  // these just below.
  mxArray* a = bytes > kMaxArrayBytes ? NULL : HostNewArray(HostDouble, 1, room, complexity != 0, true);
  if (a) {
    a->rows = m;
    a->cols = n;
    a->nzmax = room;
    a->ir = calloc(room, sizeof(int));
    // All-zero column starts describe a matrix with no entries yet.
    a->jc = calloc((size_t)n + 1, sizeof(int));
    if (!a->ir || !a->jc) {
      // This array is the newest, so only it goes: with serial 7, everything after 6 is freed.
      HostFreeArraysAfter(a->serial - 1);
      a = NULL;
    }
  }
  if (!a) {
    snprintf(message, sizeof message, "Out of memory: the host cannot make a %d x %d sparse matrix.", m, n);
    mexErrMsgTxt(message);
  }
  return a;
}

__declspec(dllexport) int* mxGetIr_700(const mxArray* pa) { return pa->ir; }
__declspec(dllexport) int* mxGetJc_700(const mxArray* pa) { return pa->jc; }
