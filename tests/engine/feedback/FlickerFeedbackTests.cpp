// Tests of feedback players and flicker feedbacks: alternation every half period, restoring
// the original colour at the end, on stop and on reset, and leaving shared materials alone.
// Depends on engine/feedback, engine/render, TestWorld. Main thread only.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

const Color kOriginal = Color::Green();
const Color kFlash = Color::Red();

// Frames of 1/16 s, exact in binary, so phase boundaries fall on frames: a period of 0.25 s
// shows each colour for two frames; the duration of 0.5 s is eight frames.
class FlickerTest : public testing::TestWorld {
 protected:
  FlickerTest() : TestWorld(0.0625f) {
    shared = std::make_shared<Material>("zombie skin");
    shared->SetColor(kOriginal);
    GameObject& zombie = GameObject::Create("zombie");
    renderer = &zombie.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    player = &zombie.AddComponent<FeedbackPlayer>();
    flicker = &player->AddFeedback<FlickerFeedback>(Ref<Renderer>(renderer), kFlash, 0.5f, 0.25f);
  }

  Color Shown() const { return renderer->RenderMaterial()->color(); }

  std::shared_ptr<Material> shared;
  MeshRenderer* renderer = nullptr;
  FeedbackPlayer* player = nullptr;
  FlickerFeedback* flicker = nullptr;
};

TEST_F(FlickerTest, AlternatesEveryHalfPeriodAndRestoresAtTheEnd) {
  player->PlayFeedbacks();
  std::vector<bool> flashing{Shown() == kFlash};
  for (int frame = 1; frame <= 9; ++frame) {
    Step();
    flashing.push_back(Shown() == kFlash);
    if (!flashing.back()) {
      EXPECT_EQ(Shown(), kOriginal) << "frame " << frame;
    }
  }
  // Frames 0-1 flash, 2-3 original, 4-5 flash, 6-7 original, then restored for good at 8.
  EXPECT_EQ(flashing, (std::vector<bool>{true, true, false, false, true, true, false, false, false, false}));
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(shared->color(), kOriginal);  // only the renderer's own copy ever changed
}

enum class Interrupt { Stop, Reset, DisablePlayer };

class FlickerInterruptTest : public FlickerTest, public ::testing::WithParamInterface<Interrupt> {};

TEST_P(FlickerInterruptTest, InterruptingWhileFlashingRestoresTheOriginal) {
  player->PlayFeedbacks();
  Step();
  ASSERT_EQ(Shown(), kFlash);
  switch (GetParam()) {
    case Interrupt::Stop:
      player->StopFeedbacks();
      break;
    case Interrupt::Reset:
      player->ResetFeedbacks();
      break;
    case Interrupt::DisablePlayer:
      player->SetEnabled(false);
      break;
  }
  EXPECT_EQ(Shown(), kOriginal);
  EXPECT_FALSE(player->IsPlaying());
  Step(10);
  EXPECT_EQ(Shown(), kOriginal);
}

INSTANTIATE_TEST_SUITE_P(Ways, FlickerInterruptTest,
                         ::testing::Values(Interrupt::Stop, Interrupt::Reset, Interrupt::DisablePlayer),
                         ::railwarden::testing::NameCasesBy([](Interrupt way) {
                           return std::array{"Stop", "Reset", "DisablePlayer"}.at(static_cast<size_t>(way));
                         }));

TEST_F(FlickerTest, ReplayWhileFlashingKeepsTheTrueOriginal) {
  player->PlayFeedbacks();
  Step();
  ASSERT_EQ(Shown(), kFlash);
  player->PlayFeedbacks();  // a second hit during the flash
  Step(9);
  EXPECT_EQ(Shown(), kOriginal);
}

TEST_F(FlickerTest, PlayerFindsItsFlickersAndTheirColourCanChange) {
  player->AddFeedback<FlickerFeedback>();
  const std::vector<FlickerFeedback*> flickers = player->FeedbacksOfType<FlickerFeedback>();
  ASSERT_EQ(flickers.size(), 2u);
  EXPECT_EQ(flickers[0], flicker);
  flicker->SetFlickerColor(Color::Blue());
  player->PlayFeedbacks();
  EXPECT_EQ(Shown(), Color::Blue());
}

TEST_F(FlickerTest, DestroyedTargetIsIgnored) {
  Destroy(*renderer);
  Step();
  EXPECT_NO_THROW(player->PlayFeedbacks());
  EXPECT_NO_THROW(Step(10));
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace engine
