// A file written under a temporary name in the folder of its final path and
// renamed into place only by Commit(), so an interrupted or failed run never
// leaves a truncated file under the final name (an older file there stays as
// it was). Stream targets are written directly: a FIFO, a terminal, a device
// such as /dev/null, a descriptor name such as /dev/stdout, and symbolic
// links to them.
#pragma once

#include <sys/types.h>

#include <string>

namespace rux_cli {

class OutputFile {
 public:
  // Creates the temporary file or opens the stream target; throws WriteError
  // when that fails and rux::Interrupted when stopped while waiting for it.
  explicit OutputFile(std::string path);
  ~OutputFile();  // removes the temporary file unless committed
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int Descriptor() const { return fd_; }

  // Syncs, closes and renames the file to its final path; throws WriteError.
  // Everything written through Descriptor() must have been flushed before.
  void Commit();

 private:
  void OpenLinked();
  void CreateTemporary(mode_t mode);
  void OpenStream(bool append);
  void Discard();

  std::string path_;
  std::string tempPath_;  // empty when writing directly
  int fd_ = -1;
  mode_t mode_ = 0;
  int guardSlot_ = -1;
};

}  // namespace rux_cli
