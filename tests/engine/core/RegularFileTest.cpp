// Tests of opening files from outside as regular files only: every kind of thing in a file's
// place, without blocking on a pipe, and the size cap of whole-file reads. Works in a temporary
// folder; uses mkfifo and /dev/zero.
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::ReadRegularFile;
using engine::RegularFile;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Checks that RegularFile::Open and ReadRegularFile accept regular files only and that the
// reader's size cap is exact. The fixture gives each test a new folder and deletes it afterwards,
// so tests can reuse fixed file names without meeting each other's leftovers. The first two tests
// look at the handle Open returns; the last two look at what ReadRegularFile returns or at the
// text of the exception it throws. Tables of cases run in loops under SCOPED_TRACE, so a failure
// names its case.
class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "regular-file-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable string,
    // and it holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
  }
  void TearDown() override {
    std::error_code error;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(_dir, error);
  }
  fs::path _dir;
};

// Every open here would block or read without end on a pipe or device if the check were missing;
// the test's own time limit catches a hang.
TEST_F(RegularFileTest, OnlyARegularFileOpensAndNothingBlocks) {
  struct Case {
    const char* name;
    // Puts the thing in place and returns its path. It runs once per case, before that case's
    // three opens.
    std::function<fs::path(const fs::path& dir)> make;
    const char* kind;  // empty: a regular file that opens; "absent": nothing there
  };
  const Case cases[] = {
      {"regular file",
       [](const fs::path& dir) {
         std::ofstream(dir / "f.json") << "{}";
         return dir / "f.json";
       },
       ""},
      {"missing file", [](const fs::path& dir) { return dir / "missing.json"; }, "absent"},
      {"folder on the way missing", [](const fs::path& dir) { return dir / "no-folder" / "f.json"; }, "absent"},
      {"folder",
       [](const fs::path& dir) {
         fs::create_directories(dir / "d.json");
         return dir / "d.json";
       },
       "a folder"},
      {"named pipe",
       [](const fs::path& dir) {
         EXPECT_EQ(mkfifo((dir / "p.json").c_str(), 0644), 0);
         return dir / "p.json";
       },
       "a named pipe (FIFO)"},
      {"character device", [](const fs::path&) { return fs::path("/dev/zero"); }, "a device"},
      {"socket",
       [](const fs::path& dir) {
         const fs::path at = dir / "s.json";
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The address starts zeroed and the copy leaves its last byte alone, so the path stays
         // null-terminated.
         std::strncpy(address.sun_path, at.c_str(), sizeof address.sun_path - 1);
         EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         // bind created the socket's file, and closing the descriptor does not remove it, so the
         // path still names a socket when it is opened.
         close(fd);
         return at;
       },
       "a socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = c.make(_dir);
    // The mode matters: a blocking read-only open of a pipe waits for a writer, and a write-only
    // one waits for a reader. A folder refuses opening for writing, yet its kind must still be
    // reported.
    for (const int flags : {O_RDONLY, O_WRONLY | O_APPEND, O_RDWR}) {
      SCOPED_TRACE(flags);
      const RegularFile file = RegularFile::Open(path, flags);
      const std::string kind = c.kind;
      EXPECT_EQ(file.IsOpen(), kind.empty());
      EXPECT_EQ(file.Absent(), kind == "absent");
      // Kind is empty both for a file that opened and for an absent one; IsOpen and Absent tell
      // those two apart.
      EXPECT_EQ(file.Kind(), kind.empty() || kind == "absent" ? "" : kind);
      if (file.IsOpen()) {
        EXPECT_EQ(file.Size(), 2u);
        EXPECT_EQ(fcntl(file.Fd(), F_GETFL) & O_NONBLOCK, 0) << "a kept descriptor blocks as usual";
        EXPECT_EQ(file.Problem(), "");
      } else {
        EXPECT_NE(file.Problem(), "");
      }
    }
  }
}

TEST_F(RegularFileTest, CreatingOpensAFileThatWasNotThere) {
  const RegularFile file = RegularFile::Open(_dir / "new.jsonl", O_WRONLY | O_APPEND | O_CREAT, 0600);
  ASSERT_TRUE(file.IsOpen()) << file.Problem();
  ASSERT_EQ(write(file.Fd(), "x\n", 2), 2);
  struct stat info {};
  ASSERT_EQ(stat((_dir / "new.jsonl").c_str(), &info), 0);
  // st_mode also carries the file type, so the mask leaves just the permission bits. 0600 has no
  // group or other bits for a usual umask such as 022 to clear.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 2);
}

TEST_F(RegularFileTest, WholeReadsStopAtTheCap) {
  const size_t cap = 4096;
  struct Case {
    const char* name;
    size_t size;
    bool fits;
  };
  const Case cases[] = {{"empty", 0, true},
                        {"one byte under", cap - 1, true},
                        {"at the cap", cap, true},
                        {"one byte over", cap + 1, false},
                        {"far over", 10 * cap, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = _dir / "f.txt";
    const std::string text(c.size, 'a');
    // The temporary stream closes at the end of this statement, so the text is on the file before
    // the read. Truncation matters because all cases reuse one path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    if (c.fits) {
      EXPECT_EQ(ReadRegularFile(path, cap), text);
    } else {
      try {
        (void)ReadRegularFile(path, cap);
        // ADD_FAILURE records the failure without throwing or returning, so the catch below does
        // not see it and the remaining sizes still run.
        ADD_FAILURE() << "read a file over the cap";
      } catch (const std::runtime_error& e) {
        // The cap is printed in KiB: 4096 / 1024 = 4.
        EXPECT_THAT(e.what(), HasSubstr(path.string() + ": is larger than 4 KiB"));
      }
    }
  }
}

TEST_F(RegularFileTest, WholeReadsSayWhatIsWrongWithThePath) {
  EXPECT_EQ(mkfifo((_dir / "p.json").c_str(), 0644), 0);
  const std::pair<fs::path, std::string> cases[] = {
      {_dir / "missing.json", "missing.json: cannot be opened"},
      {_dir / "p.json", "p.json: is a named pipe (FIFO), not a regular file"},
      {"/dev/zero", "/dev/zero: is a device, not a regular file"},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path.string());
    try {
      (void)ReadRegularFile(path, 1 << 20);
      // /dev/zero never ends, so it must be refused for its kind, with the message above, and not
      // for passing the 1 MiB cap.
      ADD_FAILURE() << "read it";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr(message));
    }
  }
}

}  // namespace
