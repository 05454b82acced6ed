#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "write_error.h"

namespace rux_cli {
namespace {

// Temporary files still open, removed by the handler of SIGINT, SIGTERM and
// SIGHUP before the signal ends the process; a long run stopped with Ctrl-C
// leaves no hidden file behind. Fixed storage: the handler may not allocate.
constexpr int kGuardSlots = 4;
constexpr size_t kGuardPathMax = 4096;
char guardedPaths[kGuardSlots][kGuardPathMax];
volatile std::sig_atomic_t guardInUse[kGuardSlots];

extern "C" void RemoveTemporaryFilesAndDie(int signal) {
  for (int slot = 0; slot < kGuardSlots; ++slot)
    if (guardInUse[slot]) ::unlink(guardedPaths[slot]);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallGuardHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;  // as under nohup: stay immune
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryFilesAndDie;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

int GuardPath(const std::string& path) {
  if (path.size() >= kGuardPathMax) return -1;
  InstallGuardHandlers();
  for (int slot = 0; slot < kGuardSlots; ++slot) {
    if (guardInUse[slot]) continue;
    std::memcpy(guardedPaths[slot], path.c_str(), path.size() + 1);
    guardInUse[slot] = 1;
    return slot;
  }
  return -1;
}

void ReleaseGuard(int slot) {
  if (slot >= 0) guardInUse[slot] = 0;
}

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat existing {};
  const bool exists = ::stat(path_.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) throw MakeWriteError("write", path_, EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) throw MakeWriteError("open", path_, errno);
    return;
  }
  const size_t slash = path_.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (base.empty()) throw MakeWriteError("write", path_, EISDIR);
  mode_ = exists ? (existing.st_mode & 07777) : DefaultMode();

  std::string pattern = (slash == std::string::npos ? "" : folder) + "." + base + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw MakeWriteError("create a temporary file in", folder, errno);
  tempPath_ = name.data();
  guardSlot_ = GuardPath(tempPath_);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  ReleaseGuard(guardSlot_);
  guardSlot_ = -1;
}

void OutputFile::Commit() {
  if (tempPath_.empty()) {  // written directly
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw MakeWriteError("write", path_, errno);
    return;
  }
  // The data must be on disk before the new name points at it.
  if (::fsync(fd_) != 0) throw MakeWriteError("write", path_, errno);
  if (::fchmod(fd_, mode_) != 0) throw MakeWriteError("set the permissions of", path_, errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) throw MakeWriteError("write", path_, errno);
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) throw MakeWriteError("rename a temporary file to", path_, errno);
  tempPath_.clear();
  ReleaseGuard(guardSlot_);
  guardSlot_ = -1;
}

}  // namespace rux_cli
