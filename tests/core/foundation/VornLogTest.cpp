// Tests of the framework log: the error line's markup, the silent levels, exceptions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/foundation/VornLog.h"
#include "engine/core/Log.h"

namespace vorn {
namespace {

// Checks what reaches the engine log by opening a scoped capture before each call and reading the
// entries it collected. An error arrives as one Error entry whose text holds the markup, an
// exception as one entry that keeps its message and type name, and the info and warning calls
// leave the capture empty.
TEST(VornLogTest, ErrorLineIsColourMarkupAroundSystemAndMessage) {
  struct Case {
    const char* color;
    const char* system;
    const char* message;
    const char* line;
  };
  const Case cases[] = {
      {nullptr, "VornGameSettings", "VornSettings Not Loaded == null",
       "<color=red>[VornGameSettings] VornSettings Not Loaded == null</color>"},
      {"orange", "VornGameSettings", "x", "<color=orange>[VornGameSettings] x</color>"},
      {nullptr, "Sys", "", "<color=red>[Sys] </color>"},
      {"", "", "", "<color=>[] </color>"},
  };
  for (const Case& c : cases) {
    engine::ScopedLogCapture capture;
    // A null colour selects the two-argument overload, where red is the default. An empty colour
    // still takes the three-argument path and is written as it is, with no fallback to red.
    if (c.color == nullptr) {
      VornLog::LogError(c.system, c.message);
    } else {
      VornLog::LogError(c.color, c.system, c.message);
    }
    ASSERT_EQ(capture->entries.size(), 1u) << c.line;
    EXPECT_EQ(capture->entries[0].level, engine::LogLevel::Error);
    EXPECT_EQ(capture->entries[0].text, c.line);
  }
}

TEST(VornLogTest, InfoAndWarningWriteNothing) {
  engine::ScopedLogCapture capture;
  // With the threshold at Debug, level filtering cannot be the reason that the capture stays
  // empty.
  engine::Log::SetMinLevel(engine::LogLevel::Debug);
  VornLog::Log("A", "b");
  VornLog::Log("gray", "A", "b");
  VornLog::LogWarning("A", "b");
  VornLog::LogWarning("orange", "A", "b");
  engine::Log::SetMinLevel(engine::LogLevel::Info);
  EXPECT_TRUE(capture->entries.empty());
}

TEST(VornLogTest, ExceptionIsOneEntryOfItsOwnTypeAndMessage) {
  engine::ScopedLogCapture capture;
  VornLog::LogException(std::out_of_range("index 7"));
  ASSERT_EQ(capture->entries.size(), 1u);
  EXPECT_EQ(capture->entries[0].level, engine::LogLevel::Exception);
  EXPECT_NE(capture->entries[0].text.find("index 7"), std::string::npos);
  EXPECT_NE(capture->entries[0].exceptionType.find("out_of_range"), std::string::npos);
}

}  // namespace
}  // namespace vorn
