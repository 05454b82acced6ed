#include "thread_errors.h"

#include <exception>

namespace ruxpy {

void PrepareThreadForExceptions() {
  // Reads the thread's exception globals, the data that a throw updates. The
  // function is declared pure: without a use of its result the compiler
  // would drop the call.
  volatile int uncaught = std::uncaught_exceptions();
  static_cast<void>(uncaught);
}

}  // namespace ruxpy
