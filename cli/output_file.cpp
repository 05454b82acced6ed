#include "output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "signals.h"
#include "write_error.h"

namespace rux_cli {
namespace {

mode_t DefaultMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

std::string BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool OnProcFs(const std::string& folder) {
  struct statfs fs {};
  return ::statfs(folder.c_str(), &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Follows the symbolic links of path to the first one that lives on procfs
// (/proc/self/fd/1, reached from /dev/stdout or /dev/fd/1): such a link names
// an open descriptor, never a file to replace. Empty when there is none.
std::string DescriptorLink(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    if (OnProcFs(FolderOf(at))) return at;
    std::vector<char> target(PATH_MAX + 1);
    const ssize_t length = ::readlink(at.c_str(), target.data(), PATH_MAX);
    if (length < 0) return {};
    const std::string next(target.data(), static_cast<size_t>(length));
    at = next[0] == '/' ? next : FolderOf(at) + next;
  }
  return {};
}

// The number N when link is /proc/<this process>/fd/N, else -1.
int OwnDescriptor(const std::string& link) {
  char* resolved = ::realpath(FolderOf(link).c_str(), nullptr);
  if (resolved == nullptr) return -1;
  const bool own = std::string(resolved) == "/proc/" + std::to_string(::getpid()) + "/fd";
  std::free(resolved);
  const std::string number = BaseOf(link);
  if (!own || number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
      number.size() > 9)
    return -1;
  return std::atoi(number.c_str());
}

// The longest prefix of name within limit bytes that does not cut a UTF-8
// sequence.
std::string ShortenedTo(const std::string& name, size_t limit) {
  if (name.size() <= limit) return name;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

// A disk or partition is never a place for a network, whatever the shell
// would allow: writing one there would overwrite the file system.
WriteError BlockDeviceError(const std::string& path) {
  return WriteError("cannot write '" + path + "': a block device (a disk) does not take a network");
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat link {};
  if (::lstat(path_.c_str(), &link) != 0) {
    CreateTemporary(DefaultMode());
  } else if (S_ISREG(link.st_mode)) {
    // The older file's permissions, without set-user-id, set-group-id or sticky.
    CreateTemporary(link.st_mode & 0777);
  } else if (S_ISDIR(link.st_mode)) {
    throw MakeWriteError("write", path_, EISDIR);
  } else if (S_ISBLK(link.st_mode)) {
    throw BlockDeviceError(path_);
  } else if (!S_ISLNK(link.st_mode)) {
    OpenStream(false);
  } else {
    OpenLinked();
  }
}

void OutputFile::OpenLinked() {
  const std::string descriptorLink = DescriptorLink(path_);
  if (!descriptorLink.empty()) {
    const int own = OwnDescriptor(descriptorLink);
    if (own < 0) {
      OpenStream(true);  // another process's descriptor: never truncate what it has open
      return;
    }
    // Our own stdout or stderr: write where it writes, as the shell opened it.
    fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) throw MakeWriteError("open", path_, errno);
    return;
  }
  struct stat target {};
  if (::stat(path_.c_str(), &target) != 0) {
    CreateTemporary(DefaultMode());  // a dangling link
  } else if (S_ISDIR(target.st_mode)) {
    throw MakeWriteError("write", path_, EISDIR);
  } else if (S_ISBLK(target.st_mode)) {
    throw BlockDeviceError(path_);
  } else if (!S_ISREG(target.st_mode)) {
    OpenStream(false);
  } else {
    // The new file replaces the link and takes nothing of its target's
    // mode: the target may be a set-user-id program.
    CreateTemporary(DefaultMode());
  }
}

void OutputFile::OpenStream(bool append) {
  const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  for (;;) {
    fd_ = ::open(path_.c_str(), flags);
    if (fd_ >= 0) return;
    if (errno != EINTR) throw MakeWriteError("open", path_, errno);
    ThrowIfStopRequested();  // a FIFO without a reader waits in open
  }
}

void OutputFile::CreateTemporary(mode_t mode) {
  mode_ = mode;
  const std::string folder = FolderOf(path_);
  const std::string base = BaseOf(path_);
  if (base.empty()) throw MakeWriteError("write", path_, EISDIR);
  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t limit = nameMax > 0 ? static_cast<size_t>(nameMax) : NAME_MAX;
  if (base.size() > limit) throw MakeWriteError("write", path_, ENAMETOOLONG);
  // "." + base + ".XXXXXX", with the base shortened to stay within the limit.
  const std::string hidden = "." + ShortenedTo(base, limit - 8) + ".XXXXXX";
  const std::string prefix = path_.find('/') == std::string::npos ? "" : folder;
  const std::string pattern = prefix + hidden;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const SignalBlock block;
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw MakeWriteError("create a temporary file in", folder, errno);
  tempPath_ = name.data();
  guardSlot_ = GuardTemporaryFile(tempPath_);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  ReleaseTemporaryFile(guardSlot_);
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
  const SignalBlock block;
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) throw MakeWriteError("rename a temporary file to", path_, errno);
  tempPath_.clear();
  ReleaseTemporaryFile(guardSlot_);
  guardSlot_ = -1;
}

}  // namespace rux_cli
