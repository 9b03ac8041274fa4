// VornFilesUtil: files and folders under the storage folder by relative path — create, write,
// read, copy, delete — creating missing parent folders on the way. Every file it writes is
// replaced atomically (temporary file in the same folder, fsync, rename), so a crash or a full
// disk never leaves a truncated file. Depends on VornPathUtil and engine/services AtomicFile.
// Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class VornFilesUtil {
 public:
  // Creates an empty file (emptying an existing one), with its parent folders.
  static void CreateFile(std::string_view path);
  // Deletes the file if it exists; nothing otherwise.
  static void DeleteFile(std::string_view path);
  // The same tests as VornPathUtil's.
  [[nodiscard]] static bool IsFileExists(std::string_view path);
  [[nodiscard]] static bool IsDirectoryExists(std::string_view path);
  // Replaces the file's content with the text (UTF-8, no byte-order mark).
  static void Write(std::string_view path, std::string_view contents);
  // Replaces the file's content with the lines, each followed by "\n".
  static void WriteAllLines(std::string_view path, const std::vector<std::string>& contents);
  // The whole text of the file (a UTF-8 byte-order mark dropped), or "" when it does not exist.
  [[nodiscard]] static std::string Read(std::string_view path);
  // The file's lines ("\n", "\r\n" or "\r" end a line), or {} when it does not exist.
  [[nodiscard]] static std::vector<std::string> ReadAllLines(std::string_view path);
  // Copies one file, overwriting the destination. Nothing happens when the source is missing
  // or both paths name the same file (a file is never copied onto itself).
  static void CopyFile(std::string_view srcPath, std::string_view destPath);
  // Copies a folder tree into `destPath`, creating it first; existing files are overwritten.
  // A missing source folder is a runtime error.
  static void CopyDirectory(std::string_view srcPath, std::string_view destPath);
  // Creates the folder and its parents.
  static void CreateDirectory(std::string_view path);
  // Deletes the folder with everything in it; a missing folder is a runtime error, and an
  // empty path (the storage folder itself) an invalid-argument error.
  static void DeleteDirectory(std::string_view folderPath);
  // Absolute paths of the folder's direct subfolders, sorted; a missing folder is a runtime error.
  [[nodiscard]] static std::vector<std::string> GetDirectories(std::string_view folderPath);

 private:
  // The fixed path; with createFolders, its parent folders are created first.
  static std::string FixRelativePath(std::string_view path, bool createFolders);
  // Creates each missing folder of the path's parent chain, outermost first.
  static void CreatePathFolders(std::string_view path);
};

}  // namespace vorn
