// File operations on std::filesystem with atomic replacement through engine::WriteFileAtomically.
// Main thread only.
#include "core/foundation/VornFilesUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "core/foundation/VornPathUtil.h"
#include "engine/core/AtomicFile.h"

namespace fs = std::filesystem;

namespace vorn {
namespace {

// Turns relative paths into absolute ones through VornPathUtil and does the file work on those.
// New content, whether written or copied, is held in memory as a whole and then handed to
// engine::WriteFileAtomically; the other write methods end in Write, and ReadAllLines builds on
// Read. A missing file is tolerated by reading, deleting and copying, while a missing folder makes
// RequireFolder throw. No state is kept between calls.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open '" + file.string() + "' for reading; check its permissions");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when both paths name one file: the same normalised text, or (when both exist) the
// same file through a link.
bool SameFile(const fs::path& a, const fs::path& b) {
  // The text comparison needs no disk access, so it also matches paths that do not exist yet:
  // "a/./b.txt" and "a/b.txt" are the same.
  if (a.lexically_normal() == b.lexically_normal()) return true;
  std::error_code error;
  // A missing destination cannot be the source under another name. The overloads with an error
  // code do not throw on a failed lookup; it counts as "different", and the copy goes ahead.
  return fs::exists(b, error) && fs::equivalent(a, b, error);
}

void CopyFileAbsolute(const fs::path& from, const fs::path& to) {
  if (SameFile(from, to)) return;
  // The source is read to its end before the write begins, so a source that cannot be opened
  // throws while the destination is still untouched.
  engine::WriteFileAtomically(to, ReadBytes(from));
}

void RequireFolder(const fs::path& folder) {
  if (!fs::is_directory(folder))
    throw std::runtime_error("the folder '" + folder.string() + "' does not exist; test IsDirectoryExists first");
}

}  // namespace

std::string VornFilesUtil::FixRelativePath(std::string_view path, bool createFolders) {
  std::string fixed = VornPathUtil::FixRelativePath(path);
  // Folders are made from the fixed text, so they match the path the caller goes on to use.
  if (createFolders) CreatePathFolders(fixed);
  return fixed;
}

void VornFilesUtil::CreatePathFolders(std::string_view path) {
  for (const std::string& folder : VornPathUtil::GetDirectoriesOutOfPath(path)) {
    if (folder.empty()) continue;
    const fs::path absolute = VornPathUtil::ConvertRelativeToAbsolutePath(folder);
    // create_directory makes one level only, so this relies on the list running from the outermost
    // folder inwards.
    if (!fs::is_directory(absolute)) fs::create_directory(absolute);
  }
}

void VornFilesUtil::CreateFile(std::string_view path) { Write(path, {}); }

void VornFilesUtil::DeleteFile(std::string_view path) {
  const fs::path absolute = VornPathUtil::ConvertRelativeToAbsolutePath(path);
  // A folder of that name is not a regular file and stays.
  if (fs::is_regular_file(absolute)) fs::remove(absolute);
}

bool VornFilesUtil::IsFileExists(std::string_view path) { return VornPathUtil::IsFileExists(path); }

bool VornFilesUtil::IsDirectoryExists(std::string_view path) { return VornPathUtil::IsDirectoryExists(path); }

void VornFilesUtil::Write(std::string_view path, std::string_view contents) {
  // The parent folders must exist before the write, because the temporary file is placed in the
  // target's own folder.
  const std::string fixed = FixRelativePath(path, true);
  engine::WriteFileAtomically(VornPathUtil::ConvertRelativeToAbsolutePath(fixed), contents);
}

void VornFilesUtil::WriteAllLines(std::string_view path, const std::vector<std::string>& contents) {
  std::string text;
  for (const std::string& line : contents) {
    text += line;
    // The last line gets its break too: {"a", "b"} becomes "a\nb\n", which ReadAllLines turns back
    // into the same two lines. An empty list gives an empty file.
    text += '\n';
  }
  Write(path, text);
}

std::string VornFilesUtil::Read(std::string_view path) {
  const fs::path absolute = VornPathUtil::ConvertRelativeToAbsolutePath(path);
  if (!fs::is_regular_file(absolute)) return {};
  std::string text = ReadBytes(absolute);
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

std::vector<std::string> VornFilesUtil::ReadAllLines(std::string_view path) {
  const fs::path absolute = VornPathUtil::ConvertRelativeToAbsolutePath(path);
  if (!fs::is_regular_file(absolute)) return {};
  const std::string text = Read(path);
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // a line has started and not yet ended
  // Empty lines are kept: "a\r\nb\n\nc" gives "a", "b", "" and "c".
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(std::move(line));
      // A moved-from string has unspecified content, so it is cleared before the next line is
      // collected.
      line.clear();
      open = false;
      // Steps over the second half of "\r\n", which would otherwise add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  // Keeps a last line without a break, while a break at the very end adds no extra empty line:
  // "a\nb" and "a\nb\n" both give two lines.
  if (open) lines.push_back(std::move(line));
  return lines;
}

void VornFilesUtil::CopyFile(std::string_view srcPath, std::string_view destPath) {
  // Tested before any folder is created, so a missing source leaves no new folders behind.
  if (!IsFileExists(srcPath)) return;
  const std::string src = FixRelativePath(srcPath, false);
  const std::string dest = FixRelativePath(destPath, false);
  // Compared after fixing, so "/a.txt" and "a.txt" count as the same file.
  if (src == dest) return;
  CreatePathFolders(dest);
  CopyFileAbsolute(VornPathUtil::ConvertRelativeToAbsolutePath(src), VornPathUtil::ConvertRelativeToAbsolutePath(dest));
}

void VornFilesUtil::CopyDirectory(std::string_view srcPath, std::string_view destPath) {
  const std::string src = FixRelativePath(srcPath, true);
  const std::string dest = FixRelativePath(destPath, true);
  const fs::path from = VornPathUtil::ConvertRelativeToAbsolutePath(src);
  const fs::path to = VornPathUtil::ConvertRelativeToAbsolutePath(dest);
  RequireFolder(from);
  // The tree is listed before anything is written, so copying into a subfolder of the source
  // never walks into its own copies.
  const std::vector<fs::directory_entry> entries{fs::recursive_directory_iterator(from),
                                                 fs::recursive_directory_iterator{}};
  // The destination itself, so a source without subfolders still has somewhere to go.
  fs::create_directories(to);
  // All folders come first, because CopyFileAbsolute creates none. With "x/y.txt" inside the
  // source, "x" is made here and the file then lands in "x/y.txt" under the destination.
  for (const auto& entry : entries)
    if (entry.is_directory()) fs::create_directories(to / entry.path().lexically_relative(from));
  // Entries that are neither folders nor regular files are skipped.
  for (const auto& entry : entries)
    if (entry.is_regular_file()) CopyFileAbsolute(entry.path(), to / entry.path().lexically_relative(from));
}

void VornFilesUtil::CreateDirectory(std::string_view path) {
  const std::string fixed = FixRelativePath(path, true);
  // The call above made only the parents; this adds the folder itself and accepts one that already
  // exists.
  fs::create_directories(VornPathUtil::ConvertRelativeToAbsolutePath(fixed));
}

void VornFilesUtil::DeleteDirectory(std::string_view folderPath) {
  // An empty path would name the storage folder itself, saves included.
  if (VornPathUtil::FixRelativePath(folderPath).empty())
    throw std::invalid_argument("DeleteDirectory needs a folder inside the storage folder, not the storage folder");
  const fs::path folder = VornPathUtil::ConvertRelativeToAbsolutePath(folderPath);
  RequireFolder(folder);
  // Symbolic links inside the folder are removed as links; their targets stay.
  fs::remove_all(folder);
}

std::vector<std::string> VornFilesUtil::GetDirectories(std::string_view folderPath) {
  const fs::path folder = VornPathUtil::ConvertRelativeToAbsolutePath(folderPath);
  RequireFolder(folder);
  std::vector<std::string> folders;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_directory()) folders.push_back(entry.path().string());
  // Directory iteration has no specified order, so sorting makes the result repeatable. The
  // comparison is by bytes, which puts "B" before "a".
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace vorn
