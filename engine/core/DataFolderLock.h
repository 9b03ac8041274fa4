// DataFolderLock: one process per data folder, held through an advisory lock (flock) on a file in
// the folder for as long as the object lives. Depends on POSIX file locks and fmt. Main thread.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// Another process holds the data folder; the message names the folder and --data-dir.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Holds the lock of a data folder; released when destroyed or when the process ends, however it
// ends. The lock is advisory: it keeps out other runs of the game, not other tools.
class DataFolderLock {
 public:
  // Creates the folder when missing and takes its lock file (railwarden.lock, which also holds the
  // owner's process id for the message). A folder where that file cannot be made (read-only) is
  // locked itself. Throws DataFolderInUse when another process holds the lock; a folder that
  // cannot be opened at all is left unlocked, for the save store to report.
  explicit DataFolderLock(const std::filesystem::path& dataDir);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // True when this process holds the folder's lock.
  [[nodiscard]] bool Held() const { return _fd >= 0; }

 private:
  int _fd = -1;
};

}  // namespace engine
