// RegularFile: opens a file that comes from outside the program only when it is a regular file,
// without ever blocking (a named pipe in a file's place would hang open() or read()), and reads
// such a file whole up to a size cap. Depends on POSIX and fmt. Any thread.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace engine {

// An open descriptor of a regular file, or why there is none. Closes the descriptor when it goes.
class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // True when the file is open: it exists (or was created) and is a regular file.
  [[nodiscard]] bool IsOpen() const { return _fd >= 0; }
  [[nodiscard]] int Fd() const { return _fd; }
  // Hands the descriptor over to the caller, who closes it; -1 when none is open.
  [[nodiscard]] int Release() { return std::exchange(_fd, -1); }
  // The file's size when it was opened.
  [[nodiscard]] std::uint64_t Size() const { return _size; }
  // Nothing is at the path (or a folder on the way is missing).
  [[nodiscard]] bool Absent() const { return _error == ENOENT || _error == ENOTDIR; }
  // Something other than a regular file is at the path; Kind() names it.
  [[nodiscard]] bool NotRegular() const { return !_kind.empty(); }
  // "a folder", "a named pipe (FIFO)", "a socket", "a device"; empty unless NotRegular().
  [[nodiscard]] const std::string& Kind() const { return _kind; }
  // The errno of a failed open (0 when open or NotRegular()).
  [[nodiscard]] int Error() const { return _error; }
  // Why the file is not open, for a message: the system's text or "it is <kind>, not a regular file".
  [[nodiscard]] std::string Problem() const;

  // Opens `path` with `flags` (O_RDONLY, O_WRONLY | O_APPEND | O_CREAT, ...; O_CLOEXEC is added)
  // and `mode` for a created file. Refuses anything that is not a regular file; the returned
  // descriptor blocks as usual.
  [[nodiscard]] static RegularFile Open(const std::filesystem::path& path, int flags, mode_t mode = 0644);

 private:
  int _fd = -1;
  int _error = 0;
  std::uint64_t _size = 0;
  std::string _kind;
};

// The whole text of a regular file of at most `maxBytes`. Throws std::runtime_error starting with
// the path: "<path>: cannot be opened" (missing or unreadable), "<path>: is <kind>, not a regular
// file", "<path>: is larger than <cap>, more than such a file may hold" or "<path>: reading failed".
[[nodiscard]] std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// "1 MiB", "512 KiB", "300 bytes": a size cap as messages give it.
[[nodiscard]] std::string SizeText(std::size_t bytes);

}  // namespace engine
