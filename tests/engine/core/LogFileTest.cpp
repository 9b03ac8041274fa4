// Tests of the log file: each run opens with a line of date, time, version and command line,
// each entry carries its seconds since the run began, and runs append to one file; both the
// file and the terminal write each entry on one line, control characters escaped.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/CaseNames.h"

namespace engine {
namespace {

class LogFileTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("log-file-" + std::to_string(std::random_device{}()));
  std::string path = (dir / "state" / "railwarden.log").string();

  ~LogFileTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::vector<std::string> Lines() const {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

const std::regex kRunHeader(
    R"(=== run started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4}, version 2\.3\.4, command line: railwarden --frames 5 'a b')");

TEST_F(LogFileTest, EachRunOpensWithItsHeaderAndEachLineCarriesItsTime) {
  const LogFileRun run{.version = "2.3.4", .commandLine = "railwarden --frames 5 'a b'"};
  for (int i = 0; i < 2; ++i) {
    FileLogSink sink(path, run);
    sink.Write({LogLevel::Info, "data folder: <color=red>/tmp</color>", {}});
    sink.Write({LogLevel::Warning, "no audio device", {}});
  }
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 6u);
  const std::regex timed(R"( *(\d+\.\d{3})s \[(info|warning)\] (.*))");
  for (int runStart : {0, 3}) {
    SCOPED_TRACE(lines[runStart]);
    EXPECT_TRUE(std::regex_match(lines[runStart], kRunHeader));
    std::smatch info, warning;
    ASSERT_TRUE(std::regex_match(lines[runStart + 1], info, timed)) << lines[runStart + 1];
    ASSERT_TRUE(std::regex_match(lines[runStart + 2], warning, timed)) << lines[runStart + 2];
    EXPECT_EQ(info[3], "data folder: /tmp") << "markup is stripped in the file";
    EXPECT_EQ(warning[2], "warning");
    // Seconds since this run's header, not since some earlier run.
    EXPECT_LT(std::stod(info[1]), 5.0);
    EXPECT_LE(std::stod(info[1]), std::stod(warning[1]));
  }
}

// A pipe in the log's place would block the start until something read it: it is refused at
// once, with what is there, and the game goes on without a log file.
TEST_F(LogFileTest, APipeInTheLogsPlaceIsRefusedWithoutWaiting) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
  try {
    FileLogSink sink(path, {});
    ADD_FAILURE() << "wrote the log into a pipe";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is a named pipe (FIFO), not a regular file"), std::string::npos) << e.what();
  }
}

}  // namespace
// Standard error on a pipe whose reader is gone (a run piped into `head -1`): the console's
// writes fail, and the log must neither throw nor stop the run.
TEST(ConsoleLogSinkTest, AConsoleWhoseReaderIsGoneNeitherThrowsNorStopsTheRun) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  void (*previousHandler)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  ASSERT_GE(savedStderr, 0);
  ASSERT_EQ(dup2(ends[1], STDERR_FILENO), STDERR_FILENO);
  ConsoleLogSink sink;
  bool threw = false;
  try {
    for (int i = 0; i < 3; ++i) sink.Write({LogLevel::Info, "a line nobody reads"});
  } catch (...) {
    threw = true;
  }
  std::clearerr(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  close(ends[1]);
  std::signal(SIGPIPE, previousHandler);
  EXPECT_FALSE(threw);
}

// A message with control characters in it (a configuration value from a server, a folder's name)
// and the one line each sink writes for it.
struct OneLineCase {
  std::string name;
  std::string message;
  std::string written;
};

// Failures name the case rather than dump its bytes.
void PrintTo(const OneLineCase& c, std::ostream* os) { *os << c.name; }

using namespace std::string_literals;

const OneLineCase kOneLineCases[] = {
    {"newline", "key \"a\nb\"", "key \"a\\nb\""},
    {"carriage return", "a\rb", "a\\rb"},
    {"tab", "a\tb", "a\\tb"},
    {"NUL", "a\0b"s, "a\\x00b"},
    {"escape sequence", "\x1b[31mred\x1b[39m", "\\x1b[31mred\\x1b[39m"},
    {"delete and bell", "a\x7f\x07", "a\\x7f\\x07"},
    {"remote configuration value", "demo ad network started (key \"a\nb\0c\x1b[31mred\")"s,
     "demo ad network started (key \"a\\nb\\x00c\\x1b[31mred\")"},
    {"newline inside markup", "<color=red>a\nb</color>", "a\\nb"},
    {"Cyrillic untouched", "папка сохранений: /tmp/Игра", "папка сохранений: /tmp/Игра"},
    {"backslash kept", "C:\\new", "C:\\new"},
};

class OneLineTest : public LogFileTest, public ::testing::WithParamInterface<OneLineCase> {};

TEST_P(OneLineTest, TheFileGetsOneLineWithTheControlCharactersEscaped) {
  {
    FileLogSink sink(path, {});
    sink.Write({LogLevel::Info, GetParam().message, {}});
  }
  std::ifstream in(path, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t headerEnd = all.find('\n');
  ASSERT_NE(headerEnd, std::string::npos) << all;
  const std::string entry = all.substr(headerEnd + 1);
  const std::string_view tag = "s [info] ";
  const size_t text = entry.find(tag);
  ASSERT_NE(text, std::string::npos) << entry;
  EXPECT_EQ(entry.substr(text + tag.size()), GetParam().written + "\n");
}

TEST_P(OneLineTest, TheTerminalGetsOneLineWithTheControlCharactersEscaped) {
  // Standard error goes to a file for the write, so the sink writes plain text.
  const std::string file = (dir / "stderr").string();
  std::filesystem::create_directories(dir);
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  ASSERT_GE(savedStderr, 0);
  std::FILE* capture = std::fopen(file.c_str(), "w");
  ASSERT_NE(capture, nullptr);
  dup2(fileno(capture), STDERR_FILENO);
  {
    ConsoleLogSink sink;
    sink.Write({LogLevel::Info, GetParam().message, {}});
    sink.Write({LogLevel::Warning, GetParam().message, {}});
  }
  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  std::fclose(capture);
  std::ifstream in(file, std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(all, GetParam().written + "\nwarning: " + GetParam().written + "\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, OneLineTest, ::testing::ValuesIn(kOneLineCases),
                         ::railwarden::testing::NameCasesBy([](const OneLineCase& c) { return c.name; }));

// The run's header line carries the command line and the version, which come from outside too.
TEST_F(LogFileTest, TheRunHeaderStaysOneLine) {
  { FileLogSink sink(path, {.version = "1.0\r", .commandLine = "railwarden --data-dir 'new\nline'"}); }
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(", version 1.0\\r, command line: railwarden --data-dir 'new\\nline'")) << lines[0];
}

}  // namespace engine
