// WriteFileAtomically on POSIX file descriptors. Any thread.
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

// Contents go into a new temporary file beside the target, which stays untouched until the rename
// swaps it in. The data is flushed and the descriptor closed before that rename, so the target's
// name does not switch to data still unwritten. A failure up to and including the rename ends in
// Fail, which throws.
[[noreturn]] void Fail(const std::filesystem::path& file, std::string_view step, int error) {
  throw std::runtime_error(fmt::format("cannot write {} ({}: {}); check free space and permissions", file.string(),
                                       step, std::strerror(error)));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& file, std::string_view contents) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) Fail(file, "creating the folder", ec.value());

  static std::atomic<unsigned> counter{0};
  // The process id separates processes and the counter separates calls: two writes of a.txt in
  // process 812 use .a.txt.tmp-812-0 and .a.txt.tmp-812-1.
  const std::filesystem::path temp =
      folder / fmt::format(".{}.tmp-{}-{}", file.filename().string(), static_cast<long>(getpid()), counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail(file, "creating the temporary file", errno);

  auto abandon = [&](std::string_view step, int error) {
    ::close(fd);
    ::unlink(temp.c_str());
    Fail(file, step, error);
  };
  const char* data = contents.data();
  size_t left = contents.size();
  // A write may take fewer bytes than asked: 4 taken of 10 leaves 6 for the next pass.
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon("writing", errno);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) abandon("flushing", errno);
  // abandon would close fd a second time, when another thread may already have been given its
  // number.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail(file, "closing", error);
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Fail(file, "renaming over the old file", error);
  }
  // The rename itself lives in the folder's entry; flush that too so it survives a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
