// Tests of the frame-rate counter over scripted frame times and in a running world.
#include <gtest/gtest.h>

#include "core/ui/VornFps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/GuiLabels.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

class VornFpsTest : public engine::testing::TestWorld {
 protected:
  VornFpsTest() : TestWorld(1.0f / 64.0f) {}
  VornFps& MakeFps() { return engine::GameObject::Create("Fps").AddComponent<VornFps>(); }
  // Feeds the frame times; each entry is one frame.
  static void Feed(VornFps& fps, std::initializer_list<float> times) {
    for (float dt : times) fps.Measure(dt);
  }
};

TEST_F(VornFpsTest, ReadsZeroUntilTheFirstPeriodEnds) {
  VornFps& fps = MakeFps();
  EXPECT_EQ(fps.LabelText(), "AVG:0; MIN:0; MAX:0");
  Feed(fps, {0.25f, 0.25f, 0.25f});
  EXPECT_EQ(fps.LabelText(), "AVG:0; MIN:0; MAX:0");
}

TEST_F(VornFpsTest, ScriptedFrameTimesGiveEachPeriodsOwnLowestAndHighest) {
  VornFps& fps = MakeFps();
  // Period 1: rates 2, 4, 4 (1 s); the frame after it closes the period.
  Feed(fps, {0.5f, 0.25f, 0.25f, 0.125f});
  EXPECT_EQ(fps.LabelText(), "AVG:3; MIN:2; MAX:4");  // MIN is the period's own, not 0
  // Period 2: 8 (already counted), then 16, 2, 4, 5 — the lowest comes after the highest.
  Feed(fps, {0.0625f, 0.5f, 0.25f, 0.2f, 0.125f});
  EXPECT_EQ(fps.LabelText(), "AVG:7; MIN:2; MAX:16");
  // Period 3: 8 (already counted), then 5 five times; its first frame sets both ends, so a
  // falling period still reports its highest (8), not a value left from period 2.
  Feed(fps, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f});
  EXPECT_EQ(fps.LabelText(), "AVG:5; MIN:5; MAX:8");
}

TEST_F(VornFpsTest, ZeroOrUnusableFrameTimesAreSkipped) {
  VornFps& fps = MakeFps();
  Feed(fps, {0.5f, 0.0f, -1.0f, 1e-45f, 0.5f, 0.5f});
  EXPECT_EQ(fps.LabelText(), "AVG:2; MIN:2; MAX:2");
}

TEST_F(VornFpsTest, SteadySixtyFourFramesPerSecondInTheWorld) {
  VornFps& fps = MakeFps();
  Step(64);  // the first period: 64 frames of 1/64 s
  EXPECT_EQ(fps.LabelText(), "AVG:0; MIN:0; MAX:0");
  Step(1);
  EXPECT_EQ(fps.LabelText(), "AVG:64; MIN:64; MAX:64");
}

// Reads the frame's labels from a late hook that runs after the counter's.
class LabelProbe : public engine::Behaviour {
 public:
  void LateUpdate() override {
    for (const auto& label : engine::ui::GuiLabels::Frame())
      if (label.text.starts_with("AVG:")) seen = label;
  }
  engine::ui::GuiLabel seen;
};

TEST_F(VornFpsTest, ConsoleTemplateDrawsTheLabelEveryFrame) {
  VornFps::RegisterFpsConsoleTemplate();
  engine::GameObject& console = engine::Instantiate(engine::TemplateRef(std::string(VornFps::kFpsConsoleTemplate)));
  ASSERT_NE(console.GetComponent<VornFps>(), nullptr);
  LabelProbe& probe = engine::GameObject::Create("Probe").AddComponent<LabelProbe>();
  Step(66);
  EXPECT_EQ(probe.seen.text, "AVG:64; MIN:64; MAX:64");
  EXPECT_EQ(probe.seen.fontSize, 20);
  EXPECT_EQ(probe.seen.rect.x, 5);
  EXPECT_EQ(probe.seen.rect.y, 40);
  EXPECT_EQ(probe.seen.rect.width, 100);
  EXPECT_EQ(probe.seen.rect.height, 25);
  engine::Templates::Clear();
}

}  // namespace
}  // namespace vorn
