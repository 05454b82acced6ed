// Buffered output to a file descriptor: the writers' buffer in front of a
// descriptor that takes big chunks.
#pragma once

#include <string>

#include "output_buffer.h"

namespace rux_cli {

// Writes each chunk whole: a write that returns early is continued, one
// interrupted by a signal is continued unless the signal asks for a stop
// (rux::Interrupted), a descriptor left non-blocking is waited for. Throws
// WriteError when the system refuses; name is used in its message
// ("standard output", a file path).
class DescriptorSink : public rux_output::OutputSink {
 public:
  DescriptorSink(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  void Write(const char* data, size_t size) override;

 private:
  int fd_;
  std::string name_;
};

namespace detail {
struct SinkHolder {
  DescriptorSink Sink;
};
}  // namespace detail

// The sink is constructed before the buffer that writes to it.
class BufferedWriter : private detail::SinkHolder, public rux_output::OutputBuffer {
 public:
  BufferedWriter(int fd, std::string name)
      : detail::SinkHolder{DescriptorSink(fd, std::move(name))}, rux_output::OutputBuffer(Sink) {}
};

}  // namespace rux_cli
