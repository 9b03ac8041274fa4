// The data folder's advisory lock: flock on railwarden.lock (or on the folder itself when that
// file cannot be made), the owner's process id written into the file. Depends on POSIX, fmt and
// RegularFile. Main thread.
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/RegularFile.h"

namespace engine {
namespace {

constexpr std::string_view kLockFileName = "railwarden.lock";

// The process id the holder wrote, or empty.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char c : text)
    if (c < '0' || c > '9') return {};
  return text;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  const std::filesystem::path file = dataDir / kLockFileName;
  bool isFile = true;
  // Something other than a plain file in the lock file's place (a pipe, a folder) is no lock
  // file: the folder itself is locked instead.
  RegularFile lockFile = RegularFile::Open(file, O_RDWR | O_CREAT | O_NOFOLLOW);
  if (!lockFile.IsOpen() && !lockFile.NotRegular()) lockFile = RegularFile::Open(file, O_RDONLY | O_NOFOLLOW);
  int fd = lockFile.Release();
  if (fd < 0) {
    isFile = false;
    fd = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) return;
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int cause = errno;
    if (cause != EWOULDBLOCK) {  // no locks on this file system: nothing to hold
      close(fd);
      return;
    }
    const std::string holder = isFile ? HolderOf(fd) : "";
    close(fd);
    throw DataFolderInUse(fmt::format(
        "the data folder {} is in use by another railwarden{}; close that one first, or pass another --data-dir",
        dataDir.string(), holder.empty() ? "" : fmt::format(" (process {})", holder)));
  }
  _fd = fd;
  if (isFile) {
    const std::string pid = fmt::format("{}\n", getpid());
    if (ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) < 0) {
      // A lock file we cannot write still locks; the message just names no process.
    }
  }
}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace engine
