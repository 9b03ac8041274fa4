// Tests of the data folder's lock: a second holder is refused with a message that says what to
// do, the lock goes with its holder, and a holder in another process counts too. Uses fork.
#include "engine/core/DataFolderLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::DataFolderInUse;
using engine::DataFolderLock;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lock-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    _dir = _root / "data";  // not created: the lock makes it
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(_root, error);
  }

  fs::path _root;
  fs::path _dir;
};

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedWithTheFolderTheHolderAndWhatToDo) {
  DataFolderLock first(_dir);
  ASSERT_TRUE(first.Held());
  try {
    DataFolderLock second(_dir);
    FAIL() << "two holders of one folder";
  } catch (const DataFolderInUse& e) {
    EXPECT_THAT(e.what(), HasSubstr(_dir.string()));
    EXPECT_THAT(e.what(), HasSubstr("--data-dir"));
    EXPECT_THAT(e.what(), HasSubstr(fmt::format("process {}", getpid())));
  }
  // Another folder is another lock.
  DataFolderLock elsewhere(_root / "other");
  EXPECT_TRUE(elsewhere.Held());
}

TEST_F(DataFolderLockTest, TheLockGoesWithItsHolder) {
  { DataFolderLock first(_dir); }
  DataFolderLock again(_dir);
  EXPECT_TRUE(again.Held());
}

TEST_F(DataFolderLockTest, AHolderInAnotherProcessCountsUntilItEnds) {
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    DataFolderLock lock(_dir);
    char c = lock.Held() ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(2);
    if (read(release[0], &c, 1) < 0) _exit(3);  // holds until the parent closes its end
    _exit(0);
  }
  close(ready[1]);
  close(release[0]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, 'y');
  EXPECT_THROW(DataFolderLock{_dir}, DataFolderInUse);
  close(release[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(ready[0]);
  DataFolderLock after(_dir);
  EXPECT_TRUE(after.Held());
}

}  // namespace
