// Buffered output to a file descriptor: text and numbers are collected in a
// large buffer and written in big chunks, never one line at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rux_cli {

class BufferedWriter {
 public:
  // name is used in error messages ("standard output", a file path).
  BufferedWriter(int fd, std::string name);
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  void Text(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kCapacity) Flush();
  }
  void Char(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kCapacity) Flush();
  }
  void Number(int64_t value);

  // Writes out everything buffered; throws WriteError when the system refuses.
  void Flush();

  const std::string& Name() const { return name_; }

 private:
  static constexpr size_t kCapacity = size_t{1} << 18;
  int fd_;
  std::string name_;
  std::string buffer_;
};

}  // namespace rux_cli
