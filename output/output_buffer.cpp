/*
 * Gathers output and passes it to the sink at kCapacity bytes; destruction flushes nothing, so the
 * last bytes need an explicit Flush.
 */
#include "output_buffer.h"

#include <charconv>

namespace rux_output {

OutputBuffer::OutputBuffer(OutputSink& sink) : sink_(sink) { buffer_.reserve(kCapacity + 256); }

void OutputBuffer::Number(int64_t value) {
  // The longest int64_t takes 20 characters, sign included, so to_chars cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, result.ptr);
  if (buffer_.size() >= kCapacity) Flush();
}

void OutputBuffer::Flush() {
  if (!buffer_.empty()) sink_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace rux_output
