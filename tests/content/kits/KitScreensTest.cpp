// Tests of the kit screens as the game starts them (a registered scene loaded by name): the
// weapon screen's keys, tabs and tools panel, the chest screen's countdown and use, the daily
// reward screen's claim, the timer screen's buttons, and that every text on them reads
// against the ground behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "content/kits/DailyRewardsScreen.h"
#include "content/kits/KitScenes.h"
#include "content/kits/KitUi.h"
#include "content/kits/TimerScreen.h"
#include "core/foundation/VornStatics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/chests/VornTestOpeningChest.h"
#include "kits/dailyrewards/VornDailyRewards.h"
#include "kits/inventory/VornTestInventory.h"
#include "tests/support/Contrast.h"

namespace content::kits {
namespace {

// Each test loads a registered kit scene into a new world, drives it with scripted keys or button
// presses, and steps the world by hand before reading the components or texts. A frame is a fixed
// quarter of a second, so four steps make one second and the waits are exact. The fixture resets
// the kit statics and uses its own data directory, so no test sees the state another one saved.
// The last test runs once per scene and compares each text's colour with the ground GroundOf finds
// for it.
class KitScreensTest : public ::testing::Test {
 protected:
  KitScreensTest() {
    vorn::VornStatics::ResetForTests();
    static int counter = 0;
    // The process id keeps test processes running side by side apart, and the counter separates
    // fixtures within one process.
    dataDir = std::filesystem::temp_directory_path() /
              ("railwarden-kit-screens-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dataDir);
    engine::WorldOptions options;
    options.fixedFrameTime = 0.25f;
    options.seed = 3;
    options.assetsDir = RAILWARDEN_ASSETS_DIR;
    options.dataDir = dataDir.string();
    world = std::make_unique<engine::World>(options);
    RegisterKitScenes();
  }
  ~KitScreensTest() override {
    // The world goes first, so its objects are gone before the statics are reset and the data
    // directory is deleted.
    world.reset();
    vorn::VornStatics::ResetForTests();
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program from a destructor.
    std::filesystem::remove_all(dataDir, ignored);
  }

  void Load(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    // Two frames pass so that the scene's objects are in place before a test looks for them.
    world->Step(2);
  }
  void Tap(engine::KeyCode key) {
    engine::InputSystem::Current().Scripted().Tap(key);
    world->Step(2);
  }
  template <class T>
  static T& Find() {
    T* found = engine::FindObjectOfType<T>();
    if (found == nullptr) throw std::logic_error("the screen has no such component");
    return *found;
  }
  static engine::GameObject& Named(const std::string& name) {
    // Objects already destroyed can still be listed, so only live ones match; the first with the
    // name wins.
    for (const auto& object : engine::World::Current().Objects())
      if (object->IsAlive() && object->Name() == name) return *object;
    throw std::logic_error("no object " + name);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
};

TEST_F(KitScreensTest, WeaponScreenAddsWeaponsOpensTabsAndShowsTheTools) {
  Load(kInventoryScene);
  auto& screen = Find<vorn::VornTestInventory>();
  for (int i = 0; i < 4; ++i) Tap(engine::KeyCode::S);
  ASSERT_NE(screen.InventoryWeapons(), nullptr);
  EXPECT_EQ(screen.InventoryWeapons()->GetSizeInventory(), 4);
  EXPECT_FALSE(screen.SpawnPanelTools()->ActiveSelf());
  // The press takes the player's route: the cell's button, OpenPanelDown, then the screen's
  // HideTools, which activates the panel.
  screen.InventoryWeapons()->Items()[2]->CurrentUi()->gameObject().GetComponent<engine::ui::Button>()->Press();
  EXPECT_TRUE(screen.SpawnPanelTools()->ActiveSelf());
  Tap(engine::KeyCode::Escape);
  EXPECT_FALSE(screen.SpawnPanelTools()->ActiveSelf());
  Tap(engine::KeyCode::Alpha2);
  EXPECT_FALSE(Named("WeaponsPage").ActiveInHierarchy());
  EXPECT_TRUE(Named("ArmourPage").ActiveInHierarchy());
  // The loadout pages belong to the second tab bar, so this key checks that bar apart from the
  // type tabs.
  Tap(engine::KeyCode::Alpha6);
  EXPECT_TRUE(Named("LoadoutPage3").ActiveInHierarchy());
}

TEST_F(KitScreensTest, ChestScreenCountsDownAndUsesAnOpenChest) {
  Load(kChestsScene);
  auto& screen = Find<vorn::VornTestOpeningChest>();
  Tap(engine::KeyCode::A);
  ASSERT_EQ(screen.ChestTest()->Chests().size(), 1u);
  const auto chest = screen.ChestTest()->Chests()[0];
  // Four frames a second, with two seconds to spare: an opening time of 10 would give 4 * 12 = 48
  // frames.
  world->Step(static_cast<int>(4 * (chest->TimeSecondOpening() + 2)));
  EXPECT_TRUE(chest->IsOutTime());
  ASSERT_NE(chest->CurrentUiElement(), nullptr);
  EXPECT_EQ(chest->CurrentUiElement()->timer->text(), "Open");
  Tap(engine::KeyCode::U);
  EXPECT_EQ(chest->CurrentUiElement(), nullptr);
}

TEST_F(KitScreensTest, DailyRewardScreenClaimsTheFirstDay) {
  Load(kDailyRewardsScene);
  auto& view = Find<DailyRewardsView>();
  ASSERT_EQ(view.cells.size(), 7u);
  EXPECT_EQ(view.cells[0]->StateText(), "Ready");
  EXPECT_EQ(view.claimLabel->text(), "Claim day 1");
  view.claimButton->Press();
  world->Step();
  EXPECT_EQ(vorn::VornDailyRewards::Instance()->LastRewardedDay(), 1);
  EXPECT_EQ(view.cells[0]->StateText(), "Received");
  EXPECT_EQ(view.cells[1]->StateText(), "Locked");
  EXPECT_EQ(view.claimLabel->text(), "Come back tomorrow");
  EXPECT_FALSE(view.claimButton->interactable());
  // A key press after the claim on the same day must leave the last rewarded day at 1.
  Tap(engine::KeyCode::Space);
  EXPECT_EQ(vorn::VornDailyRewards::Instance()->LastRewardedDay(), 1);
}

// A wall clock the test moves a day at a time.
class DayClock : public vorn::VornWallClock {
 public:
  // UTC keeps the day boundary independent of the time zone of the machine running the test.
  DayClock() : vorn::VornWallClock(vorn::TimeZone::Utc()) {}
  [[nodiscard]] vorn::DateTime UtcNow() const override { return now; }
  // The start lies a few days before the end of a year, so the seven daily claims also cross into
  // a new one.
  vorn::DateTime now{2026, 12, 27, 9, 0, 0, vorn::DateTimeKind::Utc};
};

TEST_F(KitScreensTest, DailyRewardScreenLeftOpenStartsTheNextCycleOnTheNextDay) {
  auto clock = std::make_shared<DayClock>();
  // The clock is set before the scene loads, so the screen's first look at the day already uses
  // it.
  vorn::VornDailyRewards::SetClock(clock);
  Load(kDailyRewardsScene);
  auto& view = Find<DailyRewardsView>();
  for (int day = 1; day <= 7; ++day) {
    ASSERT_EQ(view.claimLabel->text(), fmt::format("Claim day {}", day));
    view.claimButton->Press();
    clock->now = clock->now.AddTicks(vorn::DateTime::kTicksPerDay);
    // 31 frames are 7.75 seconds, the time the open screen gets to notice the new day without
    // being reloaded.
    world->Step(31);
  }
  EXPECT_EQ(view.claimLabel->text(), "Claim day 1");
  EXPECT_EQ(view.cells[0]->StateText(), "Ready");
  EXPECT_EQ(view.cells[6]->StateText(), "Locked");
}

TEST_F(KitScreensTest, TimerScreenCountsDownAndStops) {
  Load(kTimerScene);
  auto& screen = Find<TimerScreen>();
  Tap(engine::KeyCode::Z);
  // Tap steps two frames, so this timer has to finish within half a second of the key.
  EXPECT_EQ(screen.Events().back(), "end");
  Tap(engine::KeyCode::Space);
  // Three seconds on top of Tap's two frames put the reading between two ticks, not on the edge of
  // one.
  world->Step(4 * 3);
  EXPECT_EQ(screen.time->text(), "00:06");
  Tap(engine::KeyCode::X);
  // Ten seconds would outlast the six still shown, so a countdown that had survived the stop would
  // have added its own end event by now.
  world->Step(4 * 10);
  EXPECT_EQ(screen.Events().back(), "stop");
  EXPECT_EQ(screen.state->text(), "Stopped");
}

// The colour a text sits on: the nearest image above it in the hierarchy, else the screen.
engine::Color GroundOf(const engine::ui::Text& text) {
  for (engine::Transform* t = text.transform().Parent(); t != nullptr; t = t->Parent())
    if (auto* image = t->gameObject().GetComponent<engine::ui::Image>()) {
      engine::Color c = image->color();
      // A disabled button is blended by hand: 0.392 is 0.784 * 0.5, so a channel of 1 over a
      // background of 0.1 becomes 0.392 + 0.05 = 0.442.
      if (auto* button = t->gameObject().GetComponent<engine::ui::Button>(); button && !button->interactable())
        // The disabled tint (0.784, half transparent) over the screen's background.
        c = {c.r * 0.392f + palette::kBackground.r * 0.5f, c.g * 0.392f + palette::kBackground.g * 0.5f,
             c.b * 0.392f + palette::kBackground.b * 0.5f, 1.0f};
      if (image->sprite()) {
        // The tab sprites are one colour each; read it back.
        const auto& tex = image->sprite()->texture();
        const engine::Color s = tex->GetPixel(0, 0);
        // The image's colour multiplies the sprite's, so a channel of 0.5 on a sprite channel of
        // 0.8 shows as 0.4.
        c = {c.r * s.r, c.g * s.g, c.b * s.b, 1.0f};
      }
      return c;
    }
  return palette::kBackground;
}

// KitScreensTest already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KitScreensContrastTest : public KitScreensTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KitScreensContrastTest, EveryTextReadsAgainstItsGround) {
  Load(GetParam());
  // Fill the screens so their cells and states are on show too.
  for (engine::KeyCode key : {engine::KeyCode::S, engine::KeyCode::S, engine::KeyCode::S, engine::KeyCode::A,
                              engine::KeyCode::A, engine::KeyCode::Space, engine::KeyCode::Alpha2})
    Tap(key);
  // Ten more seconds let running countdowns move on, so later states are measured too.
  world->Step(40);
  int texts = 0;
  for (auto* text : world->FindObjectsOfType<engine::ui::Text>(true)) {
    ++texts;
    // EXPECT carries on after a failure, so one run names every text that is too faint.
    EXPECT_GE(engine::testing::Contrast(text->color(), GroundOf(*text)), 4.5f)
        << text->gameObject().Name() << " '" << text->text() << "'";
  }
  // Without this, a scene that failed to build its texts would pass with nothing checked.
  EXPECT_GT(texts, 3);
}

// The scene name becomes the test's suffix, so it must be unique and hold only characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Screens, KitScreensContrastTest,
                         ::testing::Values(kInventoryScene, kChestsScene, kDailyRewardsScene, kTimerScene),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace content::kits
