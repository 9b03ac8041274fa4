// Tests of local analytics: one JSON object per line, with the event's argument and a UTC time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"

namespace engine {
namespace {

TEST(AnalyticsTest, AppendsOneJsonLinePerReport) {
  auto dir = std::filesystem::temp_directory_path() / "analytics-test";
  std::filesystem::remove_all(dir);
  const auto file = dir / "data" / "analytics.jsonl";
  // 2026-01-02T03:04:05.678Z
  const auto stamp = std::chrono::system_clock::time_point(std::chrono::milliseconds(1767323045678));
  {
    LocalAnalytics analytics(file, [stamp] { return stamp; });
    analytics.LevelStarted(3);
    analytics.TutorialStepStarted(2);
    analytics.LevelCompleted();
  }
  LocalAnalytics(file, [stamp] { return stamp; }).MainMenuLoaded();  // a later run appends

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<std::string> expected{
      R"({"event":"level_started","level":3,"time":"2026-01-02T03:04:05.678Z"})",
      R"({"event":"tutorial_step_started","step":2,"time":"2026-01-02T03:04:05.678Z"})",
      R"({"event":"level_completed","time":"2026-01-02T03:04:05.678Z"})",
      R"({"event":"main_menu_loaded","time":"2026-01-02T03:04:05.678Z"})",
  };
  EXPECT_EQ(lines, expected);
  std::filesystem::remove_all(dir);
}

// A pipe in the file's place would block the game at the first report (nobody reads it); the
// reports are dropped with one warning that says what is there.
TEST(AnalyticsTest, APipeInTheFilesPlaceIsWarnedOnceAndNeverWaitedFor) {
  auto dir = std::filesystem::temp_directory_path() / "analytics-test-pipe";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "analytics.jsonl";
  ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
  ScopedLogCapture log;
  LocalAnalytics analytics(file);
  analytics.LevelStarted(1);
  analytics.LevelCompleted();
  EXPECT_EQ(log->Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "cannot append to " + file.string() + " (it is a named pipe (FIFO)"));
  EXPECT_TRUE(std::filesystem::is_fifo(file)) << "the pipe is left alone";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
