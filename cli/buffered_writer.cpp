#include "buffered_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "signals.h"
#include "write_error.h"

namespace rux_cli {

WriteError MakeWriteError(const std::string& action, const std::string& name, int errnoValue) {
  return WriteError("cannot " + action + " '" + name + "': " + std::strerror(errnoValue));
}

void DescriptorSink::Write(const char* data, size_t left) {
  while (left > 0) {
    // A write blocked on a full pipe returns early on a signal; the stop is
    // seen here.
    ThrowIfStopRequested();
    const ssize_t written = ::write(fd_, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // A descriptor left non-blocking by the caller: wait until it takes more.
        pollfd writable{fd_, POLLOUT, 0};
        if (::poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
      }
      const int error = errno;
      throw MakeWriteError("write", name_, error);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace rux_cli
