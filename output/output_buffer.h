// The small output interface every writer of a network writes through: text
// and numbers collected in a large buffer and handed to a sink in big
// chunks, never one line at a time. A front end supplies the sink: the
// command-line tool a file descriptor, Python a file object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rux_output {

// Where the bytes go. Write takes all of them or throws.
class OutputSink {
 public:
  virtual void Write(const char* data, size_t size) = 0;

 protected:
  ~OutputSink() = default;
};

class OutputBuffer {
 public:
  explicit OutputBuffer(OutputSink& sink);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Text(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kCapacity) Flush();
  }
  void Char(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kCapacity) Flush();
  }
  void Number(int64_t value);

  // Hands everything buffered to the sink; what the sink throws passes on.
  void Flush();

  static constexpr size_t kCapacity = size_t{1} << 18;

 private:
  OutputSink& sink_;
  std::string buffer_;
};

}  // namespace rux_output
