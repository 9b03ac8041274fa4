// Path fixing and splitting on "/", the storage root and the escape check.
// Depends on engine/core World (data folder) and std::filesystem. Main thread only.
#include "core/foundation/VornPathUtil.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/World.h"

namespace vorn {
namespace {

// Maps relative paths to absolute ones under one storage folder and cuts paths into names,
// extensions and parent folders. The existence checks, GetExtension and the two file-name methods
// go through ConvertRelativeToAbsolutePath, so they need a storage folder and throw on a refused
// path; GetDirectoryPath, GetDirectoriesOutOfPath and GetPathDirectoryName work on the text alone.
// The override root is a function-local static read anew for each conversion, so a changed root
// applies from the next call.
std::string& StorageRootOverride() {
  static std::string root;
  return root;
}

std::string_view LastElement(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

void VornPathUtil::SetStorageRoot(std::string root) { StorageRootOverride() = std::move(root); }

std::string VornPathUtil::StorageRoot() {
  // A copy, so the trimming below leaves the stored override as it was: "/data//" is returned as
  // "/data", and a lone "/" stays.
  std::string root = StorageRootOverride();
  if (root.empty() && engine::World::HasCurrent()) root = engine::World::Current().Options().dataDir;
  if (root.empty())
    throw std::logic_error(
        "no storage folder: call VornPathUtil::SetStorageRoot or create the world with WorldOptions.dataDir");
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string VornPathUtil::FixRelativePath(std::string_view path) {
  // Each end loses at most one separator: "//a/" becomes "/a". For "/" this step leaves nothing,
  // hence the second emptiness test before back().
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

std::string VornPathUtil::ConvertRelativeToAbsolutePath(std::string_view relativePath) {
  const std::string fixed = FixRelativePath(relativePath);
  if (fixed.find('\0') != std::string::npos)
    throw std::invalid_argument("the path holds a NUL character; pass a plain relative path");
  // Whole elements are compared, so "a/../b" is refused while "a/..b" passes. With <= an empty
  // last element, as in "a/", still gives a valid empty view.
  for (size_t start = 0; start <= fixed.size();) {
    const size_t slash = fixed.find('/', start);
    // At the last element slash is npos; the count is then huge and substr clamps it to the rest.
    const std::string_view element = std::string_view(fixed).substr(start, slash - start);
    if (element == "..")
      throw std::invalid_argument("the path '" + fixed +
                                  "' climbs out of the storage folder with '..'; pass a path inside it");
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string root = StorageRoot();
  // A root of "/" already ends in the separator; adding another would give "//a".
  return (root == "/" ? root : root + std::string(FOLDER_SEPARATOR)) + fixed;
}

bool VornPathUtil::IsFileExists(std::string_view path) {
  // A missing path gives false, but a failure to read its status, such as a denied folder, throws
  // filesystem_error.
  return std::filesystem::is_regular_file(ConvertRelativeToAbsolutePath(path));
}

bool VornPathUtil::IsDirectoryExists(std::string_view path) {
  return std::filesystem::is_directory(ConvertRelativeToAbsolutePath(path));
}

std::string VornPathUtil::GetExtension(std::string_view filePath) {
  const std::string absolute = ConvertRelativeToAbsolutePath(filePath);
  const std::string_view name = LastElement(absolute);
  const size_t dot = name.rfind('.');
  // Only the last element is searched, so "a.b/c" has no extension; "x.tar.gz" gives ".gz" and
  // ".profile" gives ".profile".
  if (dot == std::string_view::npos || dot + 1 == name.size()) return {};
  return std::string(name.substr(dot));
}

std::string VornPathUtil::GetFileName(std::string_view filePath) {
  // The view points into the temporary absolute path, which dies at the end of this statement, so
  // the copy must be made here.
  return std::string(LastElement(ConvertRelativeToAbsolutePath(filePath)));
}

std::string VornPathUtil::GetFileNameWithoutExtension(std::string_view filePath) {
  const std::string name = GetFileName(filePath);
  const size_t dot = name.rfind('.');
  // Cuts at the last dot: "x.tar.gz" gives "x.tar", and ".profile" gives an empty text.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string VornPathUtil::GetDirectoryPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  size_t end = slash;
  while (end > 0 && path[end - 1] == '/') --end;    // "a//b" has the folder "a"
  if (end == 0) return path.size() > 1 ? "/" : "";  // "/a" has the folder "/"; "/" has none
  return std::string(path.substr(0, end));
}

std::vector<std::string> VornPathUtil::GetDirectoriesOutOfPath(std::string_view path) {
  std::vector<std::string> folders;
  // Each separator adds the text before it, unfixed: "/a/b" gives {"", "/a"}.
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/') folders.emplace_back(path.substr(0, i));
  return folders;
}

std::string VornPathUtil::GetPathDirectoryName(std::string_view folderPath) {
  return std::string(LastElement(FixRelativePath(folderPath)));
}

}  // namespace vorn
