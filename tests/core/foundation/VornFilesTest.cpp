// Tests of relative-path handling and file operations under a temporary storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "core/foundation/VornFilesUtil.h"
#include "core/foundation/VornPathUtil.h"
#include "engine/core/World.h"
#include "tests/support/CaseNames.h"

namespace fs = std::filesystem;

namespace vorn {
namespace {

// A fresh storage folder per test, set as the storage root and removed afterwards.
class StorageFolderTest : public ::testing::Test {
 protected:
  StorageFolderTest() {
    // The random suffix keeps test runs that share the temporary folder from using the same
    // storage folder.
    root = fs::temp_directory_path() / ("vorn-files-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
    VornPathUtil::SetStorageRoot(root.string());
  }
  ~StorageFolderTest() override {
    // The storage root is static and outlives the fixture, so it is cleared before its folder
    // disappears; otherwise a later test could still resolve paths into it.
    VornPathUtil::SetStorageRoot("");
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, since an exception
    // leaving a destructor would end the whole test program.
    fs::remove_all(root, ignored);
  }
  // Names of everything in a folder, to spot leftover temporary files.
  std::vector<std::string> Listing(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator gives entries in no specified order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteRaw(const std::string& relative, const std::string& bytes) const {
    // An output stream does not create folders. For a name directly under the root the parent is
    // the root itself, and the call changes nothing.
    fs::create_directories((root / relative).parent_path());
    // Binary mode keeps "\r\n" as given on every platform. The temporary stream closes at the end
    // of the statement, so the bytes are on disk before the test reads them.
    std::ofstream(root / relative, std::ios::binary) << bytes;
  }

  // Tests use this path to look at the disk directly, without relying on the functions they are
  // checking.
  fs::path root;
};

// ---- paths ----

struct TextCase {
  const char* input;
  const char* expected;
};

class FixRelativePathTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(FixRelativePathTest, DropsOneLeadingThenOneTrailingSeparator) {
  EXPECT_EQ(VornPathUtil::FixRelativePath(GetParam().input), GetParam().expected);
}
// At most one separator goes from each end: "//a" keeps its second slash, and "/" is used up by
// the first removal and becomes empty.
INSTANTIATE_TEST_SUITE_P(Table, FixRelativePathTest,
                         ::testing::Values(TextCase{"/a/b/", "a/b"}, TextCase{"//a", "/a"}, TextCase{"a//", "a/"},
                                           TextCase{"a/b.txt", "a/b.txt"}, TextCase{"/", ""}, TextCase{"", ""}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           // Spells every separator as a word, so inputs that differ only in their
                           // slashes, such as "//a" and "a//", still give different case names.
                           std::string path;
                           for (char ch : std::string_view(c.input))
                             path += ch == '/' ? std::string(" slash ") : std::string(1, ch);
                           return "Path " + path;
                         }));

class GetDirectoryPathTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(GetDirectoryPathTest, GivesTheFolderPartAsPassed) {
  EXPECT_EQ(VornPathUtil::GetDirectoryPath(GetParam().input), GetParam().expected);
}
// The result is what stands before the last separator, so "a/b/" gives "a/b". A leading slash is
// kept, unlike in FixRelativePath: "/x/y" gives "/x". The double separator in "a//b" leaves no
// slash at the end, and "/" has no folder part.
INSTANTIATE_TEST_SUITE_P(Table, GetDirectoryPathTest,
                         ::testing::Values(TextCase{"a/b/c.txt", "a/b"}, TextCase{"c.txt", ""}, TextCase{"a/b/", "a/b"},
                                           TextCase{"/a", "/"}, TextCase{"/", ""}, TextCase{"a//b", "a"},
                                           TextCase{"/x/y", "/x"}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           std::string path;
                           for (char ch : std::string_view(c.input))
                             path += ch == '/' ? std::string(" slash ") : std::string(1, ch);
                           return "Path " + path;
                         }));

class GetPathDirectoryNameTest : public ::testing::TestWithParam<TextCase> {};
// The trailing separator must go before the last element is taken; otherwise "a/b/" would give an
// empty name instead of "b".
TEST_P(GetPathDirectoryNameTest, GivesTheLastElementOfTheFixedPath) {
  EXPECT_EQ(VornPathUtil::GetPathDirectoryName(GetParam().input), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, GetPathDirectoryNameTest,
                         ::testing::Values(TextCase{"a/b/", "b"}, TextCase{"a", "a"}, TextCase{"/a/b/c", "c"},
                                           TextCase{"", ""}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           std::string path;
                           for (char ch : std::string_view(c.input))
                             path += ch == '/' ? std::string(" slash ") : std::string(1, ch);
                           return "Path " + path;
                         }));

TEST(GetDirectoriesOutOfPathTest, ListsEveryParentFolderOutermostFirst) {
  using V = std::vector<std::string>;
  EXPECT_EQ(VornPathUtil::GetDirectoriesOutOfPath("a/b/c.txt"), (V{"a", "a/b"}));
  // The trailing separator makes b a folder, so it is listed; without it, b would count as the
  // file name and only "a" would remain.
  EXPECT_EQ(VornPathUtil::GetDirectoriesOutOfPath("a/b/"), (V{"a", "a/b"}));
  EXPECT_EQ(VornPathUtil::GetDirectoriesOutOfPath("c.txt"), V{});
  EXPECT_EQ(VornPathUtil::GetDirectoriesOutOfPath("x/y/z/w"), (V{"x", "x/y", "x/y/z"}));
}

TEST_F(StorageFolderTest, AbsolutePathIsTheRootThenTheFixedPath) {
  // The join adds exactly one separator, so a leading slash on the input does not double it.
  EXPECT_EQ(VornPathUtil::ConvertRelativeToAbsolutePath("/a/b.txt"), root.string() + "/a/b.txt");
  EXPECT_EQ(VornPathUtil::ConvertRelativeToAbsolutePath("a/b/"), root.string() + "/a/b");
}

TEST_F(StorageFolderTest, PathClimbingOutOfTheStorageFolderIsRefused) {
  // "a/../../b" starts inside the folder but climbs above it on the second step. "a/.." ends on
  // the storage root itself and is refused as well.
  for (const char* path : {"../secret", "a/../../b", "..", "a/.."})
    EXPECT_THROW((void)VornPathUtil::ConvertRelativeToAbsolutePath(path), std::invalid_argument) << path;
  EXPECT_THROW(VornFilesUtil::Write("../escaped.txt", "x"), std::invalid_argument);
  // The refusal has to come before any disk access, so no file may appear beside the storage
  // folder.
  EXPECT_FALSE(fs::exists(root.parent_path() / "escaped.txt"));
  // Dots inside names are fine.
  EXPECT_NO_THROW((void)VornPathUtil::ConvertRelativeToAbsolutePath("a..b/..c/d.."));
}

TEST_F(StorageFolderTest, PathPartQueries) {
  // Only the last dot of the file name counts: a dot in a folder name is ignored, and a dot at the
  // very end gives no extension. Unlike std::filesystem, ".hidden" is all extension, which is why
  // its name without extension is empty below.
  EXPECT_EQ(VornPathUtil::GetExtension("dir/file.tar.gz"), ".gz");
  EXPECT_EQ(VornPathUtil::GetExtension("dir.d/file"), "");
  EXPECT_EQ(VornPathUtil::GetExtension("file."), "");
  EXPECT_EQ(VornPathUtil::GetExtension(".hidden"), ".hidden");
  EXPECT_EQ(VornPathUtil::GetFileName("/dir/file.txt"), "file.txt");
  EXPECT_EQ(VornPathUtil::GetFileName("dir/sub/"), "sub");  // the trailing "/" is fixed away first
  EXPECT_EQ(VornPathUtil::GetFileNameWithoutExtension("dir/file.tar.gz"), "file.tar");
  EXPECT_EQ(VornPathUtil::GetFileNameWithoutExtension("dir/.hidden"), "");
}

TEST(StorageRootTest, MissingRootIsALogicErrorThatSaysHowToSetOne) {
  // A current world would supply its data folder as the default root, so the error can be seen
  // only while no world exists.
  ASSERT_FALSE(engine::World::HasCurrent());
  VornPathUtil::SetStorageRoot("");
  try {
    (void)VornPathUtil::StorageRoot();
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("SetStorageRoot"), std::string::npos);
  }
}

TEST(StorageRootTest, DefaultsToTheWorldsDataFolder) {
  engine::World world(engine::WorldOptions{.fixedFrameTime = 1.0f / 60, .dataDir = "/tmp/vorn-data-root/"});
  // Clearing the explicit root lets the world's folder apply. That folder is given with a trailing
  // slash, yet the joined path must contain a single one.
  VornPathUtil::SetStorageRoot("");
  EXPECT_EQ(VornPathUtil::ConvertRelativeToAbsolutePath("x.txt"), "/tmp/vorn-data-root/x.txt");
}

// ---- files ----

TEST_F(StorageFolderTest, WriteCreatesTheParentFoldersAndReadsBack) {
  // The text holds multi-byte characters and a final line break, so any conversion or trimming on
  // the way would show up in the comparison.
  VornFilesUtil::Write("x/y/z.txt", "привет\n");
  EXPECT_TRUE(fs::is_directory(root / "x"));
  EXPECT_TRUE(fs::is_directory(root / "x/y"));
  EXPECT_EQ(VornFilesUtil::Read("/x/y/z.txt"), "привет\n");
  // The replacement is atomic: nothing but the file is left in its folder.
  EXPECT_EQ(Listing(root / "x/y"), std::vector<std::string>{"z.txt"});
}

TEST_F(StorageFolderTest, MissingFilesReadAsEmpty) {
  EXPECT_EQ(VornFilesUtil::Read("none.txt"), "");
  EXPECT_TRUE(VornFilesUtil::ReadAllLines("none.txt").empty());
  EXPECT_NO_THROW(VornFilesUtil::DeleteFile("none.txt"));
}

TEST_F(StorageFolderTest, ReadDropsAByteOrderMarkAndSplitsEveryLineBreak) {
  WriteRaw("bom.txt",
           "\xEF\xBB\xBF"
           "a\r\nb\rc\n\nd");
  // Read removes only the three mark bytes and keeps the line breaks as they are. ReadAllLines
  // takes "\r\n" as one break, accepts a lone "\r", and turns "\n\n" into an empty line; "d"
  // counts although no break follows it.
  EXPECT_EQ(VornFilesUtil::Read("bom.txt"), "a\r\nb\rc\n\nd");
  EXPECT_EQ(VornFilesUtil::ReadAllLines("bom.txt"), (std::vector<std::string>{"a", "b", "c", "", "d"}));
}

TEST_F(StorageFolderTest, WriteAllLinesEndsEveryLine) {
  VornFilesUtil::WriteAllLines("lines.txt", {"one", "", "three"});
  // The last line gets its break too. Reading gives three lines back, not four, so a final break
  // does not open another empty line.
  EXPECT_EQ(VornFilesUtil::Read("lines.txt"), "one\n\nthree\n");
  EXPECT_EQ(VornFilesUtil::ReadAllLines("lines.txt"), (std::vector<std::string>{"one", "", "three"}));
}

TEST_F(StorageFolderTest, CreateFileEmptiesAnExistingFileAndDeleteFileRemovesIt) {
  VornFilesUtil::Write("f.txt", "content");
  VornFilesUtil::CreateFile("f.txt");
  EXPECT_TRUE(VornFilesUtil::IsFileExists("f.txt"));
  // The size is taken from the disk because Read returns an empty text for a missing file as well,
  // which would not prove that the file exists.
  EXPECT_EQ(fs::file_size(root / "f.txt"), 0u);
  VornFilesUtil::DeleteFile("f.txt");
  EXPECT_FALSE(VornFilesUtil::IsFileExists("f.txt"));
}

TEST_F(StorageFolderTest, CopyFileOverwritesAndCreatesTheDestinationFolders) {
  VornFilesUtil::Write("src.txt", "new");
  // This destination already exists with other text, so the first copy must replace it; the second
  // goes to folders that do not exist yet.
  VornFilesUtil::Write("deep/dest.txt", "old");
  VornFilesUtil::CopyFile("src.txt", "deep/dest.txt");
  VornFilesUtil::CopyFile("src.txt", "other/sub/copy.txt");
  EXPECT_EQ(VornFilesUtil::Read("deep/dest.txt"), "new");
  EXPECT_EQ(VornFilesUtil::Read("other/sub/copy.txt"), "new");
  EXPECT_EQ(VornFilesUtil::Read("src.txt"), "new");
}

TEST_F(StorageFolderTest, CopyFileNeverCopiesAFileOntoItself) {
  VornFilesUtil::Write("self.txt", "keep me");
  // Four spellings of one file. Removing outer slashes makes the first three pairs equal, but
  // "./self.txt" still differs as text, so comparing the fixed paths alone would not be enough.
  // Opening the destination for writing would empty the source.
  for (const auto& [src, dest] : std::vector<std::pair<const char*, const char*>>{
           {"self.txt", "self.txt"}, {"/self.txt", "self.txt"}, {"self.txt", "/self.txt"}, {"./self.txt", "self.txt"}})
    VornFilesUtil::CopyFile(src, dest);
  EXPECT_EQ(VornFilesUtil::Read("self.txt"), "keep me");
  EXPECT_EQ(Listing(root), std::vector<std::string>{"self.txt"});
}

TEST_F(StorageFolderTest, CopyFileOfAMissingSourceDoesNothing) {
  VornFilesUtil::CopyFile("missing.txt", "new/dest.txt");
  // Not even the destination's folder may appear, so a missing source has to be noticed before
  // folders are created.
  EXPECT_FALSE(fs::exists(root / "new"));
}

TEST_F(StorageFolderTest, CopyDirectoryCreatesTheDestinationEvenWithoutSubfolders) {
  VornFilesUtil::Write("flat/a.txt", "A");
  // The source has no subfolders and the destination's parent does not exist, so the destination
  // folder cannot come about as a by-product of copying a subfolder.
  VornFilesUtil::CopyDirectory("flat", "copies/flat2");
  EXPECT_EQ(VornFilesUtil::Read("copies/flat2/a.txt"), "A");
}

TEST_F(StorageFolderTest, CopyDirectoryCopiesTheWholeTreeOverExistingFiles) {
  VornFilesUtil::Write("tree/a.txt", "A");
  VornFilesUtil::Write("tree/sub/b.txt", "B");
  // This branch holds no files, so it reaches the destination only if folders are copied in their
  // own right.
  VornFilesUtil::CreateDirectory("tree/empty/inner");
  VornFilesUtil::Write("out/sub/b.txt", "stale");
  VornFilesUtil::CopyDirectory("/tree/", "out");
  EXPECT_EQ(VornFilesUtil::Read("out/a.txt"), "A");
  EXPECT_EQ(VornFilesUtil::Read("out/sub/b.txt"), "B");
  EXPECT_TRUE(VornFilesUtil::IsDirectoryExists("out/empty/inner"));
}

TEST_F(StorageFolderTest, CopyDirectoryIntoItsOwnSubfolderEnds) {
  VornFilesUtil::Write("loop/a.txt", "A");
  // The destination lies inside the source, so a walk that also visits what it has just created
  // would copy inner into itself again and again. The missing inner/inner shows that the new
  // folder is left out.
  VornFilesUtil::CopyDirectory("loop", "loop/inner");
  EXPECT_EQ(VornFilesUtil::Read("loop/inner/a.txt"), "A");
  EXPECT_FALSE(fs::exists(root / "loop/inner/inner"));
}

TEST_F(StorageFolderTest, CopyDirectoryOntoItselfLeavesFilesIntact) {
  VornFilesUtil::Write("same/a.txt", "A");
  // Both spellings mean the same folder once the outer slashes are removed; the file must be
  // neither emptied nor duplicated.
  VornFilesUtil::CopyDirectory("same", "/same/");
  EXPECT_EQ(VornFilesUtil::Read("same/a.txt"), "A");
  EXPECT_EQ(Listing(root / "same"), std::vector<std::string>{"a.txt"});
}

TEST_F(StorageFolderTest, FolderOperationsOnAMissingFolderAreErrors) {
  // Folders are stricter than files: reading or deleting a missing file passes quietly, while
  // these calls throw.
  EXPECT_THROW(VornFilesUtil::CopyDirectory("nothing", "dest"), std::runtime_error);
  EXPECT_THROW(VornFilesUtil::DeleteDirectory("nothing"), std::runtime_error);
  EXPECT_THROW((void)VornFilesUtil::GetDirectories("nothing"), std::runtime_error);
}

TEST_F(StorageFolderTest, DeleteDirectoryRemovesTheTreeButNeverTheStorageFolder) {
  VornFilesUtil::Write("gone/sub/f.txt", "x");
  VornFilesUtil::DeleteDirectory("gone");
  EXPECT_FALSE(VornFilesUtil::IsDirectoryExists("gone"));
  // Both spellings come down to an empty relative path, which is the storage root itself. The
  // error type differs from the runtime_error given for a missing folder.
  EXPECT_THROW(VornFilesUtil::DeleteDirectory(""), std::invalid_argument);
  EXPECT_THROW(VornFilesUtil::DeleteDirectory("/"), std::invalid_argument);
  EXPECT_TRUE(fs::is_directory(root));
}

TEST_F(StorageFolderTest, GetDirectoriesListsDirectSubfoldersOnly) {
  // b is created before a, while the expected list is ordered by name. It holds absolute paths and
  // leaves out both the nested folder and the plain file.
  VornFilesUtil::CreateDirectory("p/b/deeper");
  VornFilesUtil::CreateDirectory("p/a");
  VornFilesUtil::Write("p/file.txt", "");
  EXPECT_EQ(VornFilesUtil::GetDirectories("p"),
            (std::vector<std::string>{(root / "p/a").string(), (root / "p/b").string()}));
}

}  // namespace
}  // namespace vorn
