// Tests of the resource-timing loader installed in a test world, and of the duration text.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/foundation/TimeSpanText.h"
#include "core/foundation/VornResourcesPerformanceLogger.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/settings/VornSettingsRegistration.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Shader.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

using std::chrono::nanoseconds;

// Sends resource and shader calls through the timing loader and compares both their results and
// the lines they log. The fixture adds one shared settings asset and installs the loader, so the
// static engine calls in the tests reach it. TimedLines then checks and strips the time from each
// informational line, which leaves text that can be compared exactly. A separate table checks the
// duration format without a world.
class VornResourcesPerformanceLoggerTest : public engine::testing::TestWorld {
 protected:
  VornResourcesPerformanceLoggerTest() {
    RegisterSettingsTypes();
    // The settings member is initialised before the constructor body runs, so the asset already
    // exists when it is added here.
    engine::Resources::Add("Diag/Settings", settings);
    engine::Resources::SetLoader(std::make_shared<VornResourcesPerformanceLogger>());
  }

  // The informational lines, with each time text checked and cut off.
  std::vector<std::string> TimedLines() const {
    // Accepts an optional day count with a dot, then two-digit hours, minutes and seconds, then
    // either no fraction or exactly seven digits. "Load(a, B) Time: 00:00:00.0012345" matches and
    // leaves "Load(a, B)" in the first group.
    static const std::regex timed(R"((.*) Time: (\d+\.)?\d\d:\d\d:\d\d(\.\d{7})?)");
    std::vector<std::string> lines;
    for (const auto& entry : capture->entries) {
      if (entry.level != engine::LogLevel::Info) continue;
      std::smatch match;
      // A line without a valid time is kept with a prefix, so it shows up as a mismatch in the
      // comparison instead of vanishing.
      if (std::regex_match(entry.text, match, timed))
        lines.push_back(match[1]);
      else
        lines.push_back("untimed: " + entry.text);
    }
    return lines;
  }

  std::shared_ptr<VornGameSettingsSo> settings = std::make_shared<VornGameSettingsSo>();
  engine::ScopedLogCapture capture;
};

TEST_F(VornResourcesPerformanceLoggerTest, EachCallWritesOneTimedLineAndAnswersAsTheDefault) {
  auto loaded = engine::Resources::Load<VornGameSettingsSo>("Diag/Settings");
  auto all = engine::Resources::LoadAll<VornGameSettingsSo>("Diag");
  auto found = engine::Resources::FindObjectsOfTypeAll<VornGameSettingsSo>();
  auto shader = engine::Shader::Find("Standard");
  auto request = engine::Resources::LoadAsync<VornGameSettingsSo>("Diag/Settings");
  engine::Resources::UnloadAsset(loaded);

  EXPECT_EQ(TimedLines(), (std::vector<std::string>{
                              "Load(Diag/Settings, VornGameSettingsSo)",
                              "LoadAll(Diag, VornGameSettingsSo)",
                              "FindObjectsOfTypeAll(VornGameSettingsSo)",
                              "FindShaderByName(Standard)",
                              "LoadAsync(Diag/Settings, VornGameSettingsSo)",
                              "UnloadAsset(Settings (VornGameSettingsSo))",
                          }));
  // Comparing shared pointers compares addresses, so this shows that the caller gets the
  // registered asset itself and not an equal copy.
  EXPECT_EQ(loaded, settings);
  EXPECT_EQ(all, std::vector<std::shared_ptr<VornGameSettingsSo>>{settings});
  EXPECT_EQ(found, std::vector<std::shared_ptr<VornGameSettingsSo>>{settings});
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->Name(), "Standard");
  // The request was started before the unload and completes on a later frame, untimed.
  capture->Clear();
  Step(2);
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(capture->entries.empty());
}

TEST_F(VornResourcesPerformanceLoggerTest, MissesAndNullsAreTimedToo) {
  EXPECT_EQ(engine::Resources::Load<VornGameSettingsSo>("Diag/Nothing"), nullptr);
  EXPECT_EQ(engine::Shader::Find("NoSuchShader"), nullptr);
  // Unloading null is accepted and still writes its line, with the word null where the asset's
  // name and type would be.
  engine::Resources::UnloadAsset(nullptr);
  EXPECT_EQ(TimedLines(), (std::vector<std::string>{"Load(Diag/Nothing, VornGameSettingsSo)",
                                                    "FindShaderByName(NoSuchShader)", "UnloadAsset(null)"}));
}

TEST_F(VornResourcesPerformanceLoggerTest, AFailingCallWritesNoLineAndReachesTheCaller) {
  // This path answers with an asset of another type, so the cast fails. The error passes through
  // the loader to the caller, and the timed line is not written.
  EXPECT_THROW((void)engine::Resources::Load<VornGameSettingsSo>("VornUiManagerSettings"), engine::InvalidCastError);
  EXPECT_TRUE(TimedLines().empty());
}

// The text counts in ticks of 100 ns: 1'234'500 ns is 12'345 ticks and reads .0012345, while 99 ns
// is less than one tick and leaves no fraction at all. Whole days move in front of a dot, so 25
// hours and 1 minute reads 1.01:01:00. A negative duration gets one leading minus.
TEST(TimeSpanTextTest, DurationsReadAsTheStandardText) {
  const struct {
    nanoseconds duration;
    const char* text;
  } cases[] = {
      {nanoseconds(0), "00:00:00"},
      {nanoseconds(1'234'500), "00:00:00.0012345"},
      {nanoseconds(1'234'599), "00:00:00.0012345"},  // below a tick is dropped
      {nanoseconds(99), "00:00:00"},
      {std::chrono::milliseconds(1500), "00:00:01.5000000"},
      {std::chrono::seconds(3723), "01:02:03"},
      {std::chrono::hours(25) + std::chrono::minutes(1), "1.01:01:00"},
      {std::chrono::hours(24 * 12) + nanoseconds(100), "12.00:00:00.0000001"},
      {-std::chrono::milliseconds(2), "-00:00:00.0020000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatTimeSpan(c.duration), c.text) << c.duration.count() << " ns";
}

}  // namespace
}  // namespace vorn
