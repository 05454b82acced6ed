// The test host's libmex.dll: mexErrMsgTxt, mexErrMsgIdAndTxt and the guarded
// call of mexFunction.
#define RUX_HOST_BUILDING_LIBMEX
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host_array.h"

// A plain register jump (no unwinding of the module's frames): like MATLAB,
// the host owes the module no clean-up, so the module must have released
// everything before it raises the error.
static void* error_jump[5];
static bool call_running;
static char last_error[1024];
static char last_error_id[256];

static void CheckInCall(const char* function, const char* message) {
  if (!call_running) {
    fprintf(stderr, "host: %s called outside a call: %s\n", function, message);
    abort();
  }
}

__declspec(dllexport) __attribute__((noreturn)) void mexErrMsgTxt(const char* message) {
  CheckInCall("mexErrMsgTxt", message);
  snprintf(last_error, sizeof last_error, "%s", message ? message : "(null)");
  last_error_id[0] = '\0';
  __builtin_longjmp(error_jump, 1);
}

__declspec(dllexport) __attribute__((noreturn)) void mexErrMsgIdAndTxt(const char* id, const char* format, ...) {
  CheckInCall("mexErrMsgIdAndTxt", format);
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(last_error, sizeof last_error, format, arguments);
  va_end(arguments);
  snprintf(last_error_id, sizeof last_error_id, "%s", id ? id : "(null)");
  __builtin_longjmp(error_jump, 1);
}

const char* HostLastError(void) { return last_error; }
const char* HostLastErrorId(void) { return last_error_id; }

bool HostCallMex(MexFunction fn, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  last_error[0] = '\0';
  call_running = true;
  if (__builtin_setjmp(error_jump)) {
    call_running = false;
    return false;
  }
  fn(nlhs, plhs, nrhs, prhs);
  call_running = false;
  return true;
}
