// The test host's libut.dll: MATLAB's pending-interrupt query, turning true
// after a number of polls that the host program sets, as if the user pressed
// Ctrl-C in the middle of a call.
#define RUX_HOST_BUILDING_LIBUT
#include "host_array.h"

static long answer_at;
static long polls;

void HostSetInterruptAfterPolls(long count) {
  answer_at = count;
  polls = 0;
}

long HostInterruptPolls(void) { return polls; }

__declspec(dllexport) bool utIsInterruptPending(void) {
  ++polls;
  return answer_at > 0 && polls >= answer_at;
}
