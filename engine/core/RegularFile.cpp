// Opening files from outside as regular files only: O_NONBLOCK for the open, fstat to see what
// was opened, the flag cleared before the descriptor is handed out; capped whole-file reads.
// Depends on POSIX and fmt. Any thread.
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace engine {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe (FIFO)";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

}  // namespace

RegularFile::~RegularFile() {
  if (_fd >= 0) ::close(_fd);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _error(other._error), _size(other._size), _kind(std::move(other._kind)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (_fd >= 0) ::close(_fd);
    _fd = std::exchange(other._fd, -1);
    _error = other._error;
    _size = other._size;
    _kind = std::move(other._kind);
  }
  return *this;
}

std::string RegularFile::Problem() const {
  if (IsOpen()) return {};
  if (NotRegular()) return fmt::format("it is {}, not a regular file", _kind);
  return std::strerror(_error);
}

RegularFile RegularFile::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  RegularFile file;
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    file._error = errno;
    // A pipe without a reader refuses a non-blocking open for writing (ENXIO), and a folder one
    // for writing (EISDIR): say what is there rather than the system's puzzling text.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      file._kind = KindOf(info.st_mode);
      file._error = 0;
    }
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    file._error = errno;
    ::close(fd);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file._kind = KindOf(info.st_mode);
    ::close(fd);
    return file;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    file._error = errno;
    ::close(fd);
    return file;
  }
  file._fd = fd;
  file._size = static_cast<std::uint64_t>(info.st_size);
  return file;
}

std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return fmt::format("{} KiB", bytes >> 10);
  return fmt::format("{} bytes", bytes);
}

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const RegularFile file = RegularFile::Open(path, O_RDONLY);
  if (file.NotRegular())
    throw std::runtime_error(fmt::format("{}: is {}, not a regular file", path.string(), file.Kind()));
  if (!file.IsOpen()) throw std::runtime_error(fmt::format("{}: cannot be opened", path.string()));
  const auto tooBig = [&] {
    return std::runtime_error(
        fmt::format("{}: is larger than {}, more than such a file may hold", path.string(), SizeText(maxBytes)));
  };
  if (file.Size() > maxBytes) throw tooBig();
  // The size may change while it is read (a file still being written): read at most one byte
  // past the cap to tell.
  std::string text;
  text.resize(static_cast<std::size_t>(file.Size()) + 1 > maxBytes + 1 ? maxBytes + 1
                                                                       : static_cast<std::size_t>(file.Size()) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (text.size() > maxBytes) throw tooBig();
      text.resize(std::min(text.size() * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(file.Fd(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(fmt::format("{}: reading failed ({})", path.string(), std::strerror(errno)));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) throw tooBig();
  text.resize(got);
  return text;
}

}  // namespace engine
