// VornPathUtil: relative paths under the application's storage folder ("/"-separated, as
// callers write them) turned into absolute ones, and taken apart. The storage folder is the
// one set with SetStorageRoot, else the current world's data folder. A relative path that
// would climb out of the storage folder ("..") is refused. Main thread only (the storage root
// is process state).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class VornPathUtil {
 public:
  // The separator used to join, fix and split paths.
  static constexpr std::string_view FOLDER_SEPARATOR = "/";

  // Makes `root` the storage folder; an empty text goes back to the world's data folder.
  static void SetStorageRoot(std::string root);
  // The storage folder, without a trailing separator. A logic error when none is set and the
  // current world has no data folder (set one with SetStorageRoot or WorldOptions.dataDir).
  [[nodiscard]] static std::string StorageRoot();

  // Drops one leading "/" and then one trailing "/", if present.
  [[nodiscard]] static std::string FixRelativePath(std::string_view path);
  // Storage root + "/" + the fixed path. A path with a ".." element or a NUL character is an
  // invalid-argument error (it could name a file outside the storage folder).
  [[nodiscard]] static std::string ConvertRelativeToAbsolutePath(std::string_view relativePath);

  // Whether a file (not a folder) exists at the relative path.
  [[nodiscard]] static bool IsFileExists(std::string_view path);
  // Whether a folder exists at the relative path.
  [[nodiscard]] static bool IsDirectoryExists(std::string_view path);
  // The extension of the last element, with its dot; empty when there is none (or the
  // element ends in a dot).
  [[nodiscard]] static std::string GetExtension(std::string_view filePath);
  // The last element of the path (empty when the path ends in "/").
  [[nodiscard]] static std::string GetFileName(std::string_view filePath);
  // The last element without its extension.
  [[nodiscard]] static std::string GetFileNameWithoutExtension(std::string_view filePath);
  // The folder part of the path exactly as passed (not made absolute): "a/b/c.txt" gives
  // "a/b", a bare name gives "", "/a" gives "/".
  [[nodiscard]] static std::string GetDirectoryPath(std::string_view path);
  // The chain of parent folders: "a/b/c.txt" and "a/b/" give {"a", "a/b"}; a bare name gives {}.
  [[nodiscard]] static std::vector<std::string> GetDirectoriesOutOfPath(std::string_view path);
  // The last element of the fixed path: "a/b/" gives "b", "a" gives "a".
  [[nodiscard]] static std::string GetPathDirectoryName(std::string_view folderPath);
};

}  // namespace vorn
