// Test host: loads a MEX file the way MATLAB on Windows does and runs a script
// of calls read from standard input, one command a line:
//
//   call NLHS ARG...   calls mexFunction with NLHS outputs and the given inputs
//   reload             FreeLibrary, then LoadLibrary again (MATLAB's clear)
//   interrupt K        utIsInterruptPending turns true at its K-th call from
//                      now on (Ctrl-C during a call); 0: never
//   polls              prints "polls N", the calls of utIsInterruptPending
//                      since the last interrupt command
//   x87precision BITS  from now on the calls run with the precision of this
//                      thread's x87 unit (its control word) set to 24, 53 or
//                      64 bits, as a library the host loads may do; the host
//                      itself prints at its usual setting
//
// An ARG is a double scalar (10, 10.9, -5, 1e12, NaN, Inf, -Inf), a double row
// [10,20] or the empty [], or a scalar of another kind: int32:10, complex:10,
// sparse:10, char:abc.
//
// For a call that returns, it prints "# ROWS x COLS" and then one "i j" line for
// each 1 above the diagonal (0-based, i < j, sorted), the format of the
// command-line tool, whether the first output is full or sparse; then, for each
// further output K it set, "output K: " and its values in storage order. For a call that raises an error it prints "error: TEXT"
// ("error [ID]: TEXT" when the error has an identifier), followed by
// " [arrays left: N]" if the call left arrays it had made alive when it
// raised the error.
// Anything a MATLAB caller would not accept (a first output that is not a real
// symmetric 0/1 matrix with a zero diagonal, a sparse one whose columns are
// not sorted, a slot set beyond those asked for)
// is printed as a "BAD: " line and makes the exit status 1.
#include <fcntl.h>
#include <io.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "host_array.h"

enum { kMaxArgs = 16 };

static int bad_count;

static void Bad(const char* what) {
  printf("BAD: %s\n", what);
  ++bad_count;
}

static mxArray* DoubleScalar(HostClass cls, double value, bool is_complex, bool is_sparse) {
  mxArray* a = HostNewArray(cls, 1, 1, is_complex, is_sparse);
  if (cls == HostInt32)
    *(int*)a->data = (int)value;
  else
    *(double*)a->data = value;
  if (is_complex) a->imag[0] = 1.0;
  return a;
}

static double ParseNumber(const char* text) {
  if (strcmp(text, "NaN") == 0) return NAN;
  if (strcmp(text, "Inf") == 0) return INFINITY;
  if (strcmp(text, "-Inf") == 0) return -INFINITY;
  char* end;
  const double value = strtod(text, &end);
  if (end == text || *end != '\0') {
    fprintf(stderr, "host: not a number: %s\n", text);
    exit(2);
  }
  return value;
}

static mxArray* ParseArg(char* text) {
  if (text[0] == '[') {
    char* body = text + 1;
    body[strcspn(body, "]")] = '\0';
    size_t count = 0;
    double values[kMaxArgs];
    for (char* item = strtok(body, ","); item && count < kMaxArgs; item = strtok(NULL, ","))
      values[count++] = ParseNumber(item);
    mxArray* a = HostNewArray(HostDouble, count ? 1 : 0, count, false, false);
    memcpy(a->data, values, count * sizeof(double));
    return a;
  }
  if (strncmp(text, "int32:", 6) == 0) return DoubleScalar(HostInt32, ParseNumber(text + 6), false, false);
  if (strncmp(text, "complex:", 8) == 0) return DoubleScalar(HostDouble, ParseNumber(text + 8), true, false);
  if (strncmp(text, "sparse:", 7) == 0) return DoubleScalar(HostDouble, ParseNumber(text + 7), false, true);
  if (strncmp(text, "char:", 5) == 0) {
    const char* chars = text + 5;
    const size_t count = strlen(chars);
    mxArray* a = HostNewArray(HostChar, 1, count, false, false);
    for (size_t k = 0; k < count; ++k) ((unsigned short*)a->data)[k] = (unsigned char)chars[k];
    return a;
  }
  return DoubleScalar(HostDouble, ParseNumber(text), false, false);
}

static void PrintNetwork(const mxArray* a) {
  if (a->cls != HostDouble || a->is_complex || a->is_sparse) Bad("output is not a real full double matrix");
  printf("# %d x %d\n", (int)a->rows, (int)a->cols);
  if (a->rows != a->cols) {
    Bad("output is not square");
    return;
  }
  const size_t n = a->rows;
  const double* A = a->data;  // A(i, j) is A[j * n + i]
  for (size_t i = 0; i < n; ++i) {
    if (A[i * n + i] != 0.0) Bad("nonzero diagonal");
    for (size_t j = i + 1; j < n; ++j) {
      const double upper = A[j * n + i], lower = A[i * n + j];
      if (upper != lower) Bad("output is not symmetric");
      if (upper != 0.0 && upper != 1.0) Bad("entry other than 0 and 1");
      if (upper == 1.0) printf("%d %d\n", (int)i, (int)j);
    }
  }
}

// The sparse form: every column's rows strictly ascending and every entry a 1
// off the diagonal whose mirror entry exists.
static bool SparseHas(const mxArray* a, int row, int col) {
  int low = a->jc[col], high = a->jc[col + 1] - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    if (a->ir[middle] == row) return true;
    if (a->ir[middle] < row) low = middle + 1; else high = middle - 1;
  }
  return false;
}

static void PrintSparseNetwork(const mxArray* a) {
  if (a->cls != HostDouble || a->is_complex || !a->ir) Bad("output is not a real sparse double matrix");
  printf("# %d x %d\n", (int)a->rows, (int)a->cols);
  if (a->rows != a->cols) {
    Bad("output is not square");
    return;
  }
  const int n = (int)a->cols;
  const double* values = a->data;
  if (a->jc[0] != 0 || (size_t)a->jc[n] > a->nzmax) {
    Bad("column starts out of range");
    return;
  }
  for (int col = 0; col < n; ++col) {
    if (a->jc[col + 1] < a->jc[col]) {
      Bad("column starts decrease");
      return;
    }
    for (int k = a->jc[col]; k < a->jc[col + 1]; ++k) {
      const int row = a->ir[k];
      if (row < 0 || row >= n || (k > a->jc[col] && row <= a->ir[k - 1])) Bad("rows of a column not ascending");
      if (values[k] != 1.0) Bad("entry other than 1");
      if (row == col) Bad("nonzero diagonal");
      if (!SparseHas(a, col, row)) Bad("output is not symmetric");
      if (row > col) printf("%d %d\n", col, row);
    }
  }
}

static void PrintOutput(int k, const mxArray* a) {
  printf("output %d:", k + 1);
  const size_t count = a->rows * a->cols;
  for (size_t i = 0; i < count && a->cls == HostDouble && !a->is_sparse; ++i) printf(" %.17g", ((double*)a->data)[i]);
  printf("\n");
}

static int call_precision_bits;  // 0: the calls keep the thread's setting

static unsigned short X87Control(void) {
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

static void SetX87Control(unsigned short control) { __asm__ volatile("fldcw %0" : : "m"(control)); }

static unsigned short WithPrecision(unsigned short control, int bits) {
  return (unsigned short)((control & ~0x300u) | (bits == 24 ? 0x000u : bits == 53 ? 0x200u : 0x300u));
}

static void RunCall(MexFunction fn, char* rest) {
  char* token = strtok(rest, " \t");
  if (!token) {
    fprintf(stderr, "host: call needs NLHS\n");
    exit(2);
  }
  const int nlhs = atoi(token);
  const unsigned long inputs_mark = HostLastSerial();
  const mxArray* prhs[kMaxArgs];
  int nrhs = 0;
  char* args[kMaxArgs];
  while ((token = strtok(NULL, " \t")) && nrhs < kMaxArgs) args[nrhs++] = token;
  for (int k = 0; k < nrhs; ++k) prhs[k] = ParseArg(args[k]);

  // MATLAB always passes at least one output slot (for ans).
  mxArray* plhs[kMaxArgs + 1] = {0};
  const unsigned long before = HostLastSerial();
  const unsigned short control = X87Control();
  if (call_precision_bits != 0) SetX87Control(WithPrecision(control, call_precision_bits));
  const bool returned = HostCallMex(fn, nlhs, plhs, nrhs, prhs);
  SetX87Control(control);
  const unsigned long created = HostLastSerial() - before;
  const int left = HostLiveArraysAfter(before);
  const int slots = nlhs > 1 ? nlhs : 1;
  unsigned long set = 0;
  for (int k = 0; k < kMaxArgs + 1; ++k) {
    if (!plhs[k]) continue;
    ++set;
    if (k >= slots) Bad("an output slot beyond those asked for was set");
  }
  if (returned) {
    if (!plhs[0])
      Bad("call returned without setting the output");
    else if (plhs[0]->ir)
      PrintSparseNetwork(plhs[0]);
    else
      PrintNetwork(plhs[0]);
    for (int k = 1; k < slots; ++k)
      if (plhs[k]) PrintOutput(k, plhs[k]);
    if (created != set) Bad("call created arrays besides its outputs");
  } else {
    // The host drops whatever a failed call left behind, as MATLAB does; the
    // count is shown because a module must not count on that: it destroys
    // what it made before it raises its error.
    const char* id = HostLastErrorId();
    if (id[0] != '\0')
      printf("error [%s]: %s", id, HostLastError());
    else
      printf("error: %s", HostLastError());
    if (left != 0) printf(" [arrays left: %d]", left);
    printf("\n");
  }
  HostFreeArraysAfter(inputs_mark);
}

static HMODULE OpenModule(const char* path, MexFunction* fn) {
  HMODULE module = LoadLibraryA(path);
  if (!module) {
    fprintf(stderr, "host: cannot load %s (error %lu)\n", path, GetLastError());
    exit(2);
  }
  *fn = (MexFunction)(void (*)(void))GetProcAddress(module, "mexFunction");
  if (!*fn) {
    fprintf(stderr, "host: %s exports no mexFunction\n", path);
    exit(2);
  }
  return module;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: host MODULE < SCRIPT\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // "\n", not "\r\n", for the comparisons
  MexFunction fn;
  HMODULE module = OpenModule(argv[1], &fn);
  char line[4096];
  while (fgets(line, sizeof line, stdin)) {
    line[strcspn(line, "\r\n")] = '\0';
    if (strncmp(line, "call", 4) == 0 && (line[4] == ' ' || line[4] == '\0')) {
      RunCall(fn, line + 4);
    } else if (strncmp(line, "interrupt ", 10) == 0) {
      HostSetInterruptAfterPolls(atol(line + 10));
    } else if (strncmp(line, "x87precision ", 13) == 0) {
      call_precision_bits = atoi(line + 13);
    } else if (strcmp(line, "polls") == 0) {
      printf("polls %ld\n", HostInterruptPolls());
    } else if (strcmp(line, "reload") == 0) {
      FreeLibrary(module);
      module = OpenModule(argv[1], &fn);
    } else if (line[0] != '\0' && line[0] != '#') {
      fprintf(stderr, "host: unknown command: %s\n", line);
      return 2;
    }
  }
  FreeLibrary(module);
  fflush(stdout);
  return bad_count ? 1 : 0;
}
