#include "buffered_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "signals.h"
#include "write_error.h"

namespace rux_cli {

WriteError MakeWriteError(const std::string& action, const std::string& name, int errnoValue) {
  return WriteError("cannot " + action + " '" + name + "': " + std::strerror(errnoValue));
}

BufferedWriter::BufferedWriter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  buffer_.reserve(kCapacity + 256);
}

void BufferedWriter::Number(int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, result.ptr);
  if (buffer_.size() >= kCapacity) Flush();
}

void BufferedWriter::Flush() {
  const char* data = buffer_.data();
  size_t left = buffer_.size();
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
      buffer_.clear();
      throw MakeWriteError("write", name_, error);
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  buffer_.clear();
}

}  // namespace rux_cli
