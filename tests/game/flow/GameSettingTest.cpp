// Tests of the tuning assets: the shipped files load with every field read, a new asset has
// the documented defaults, and the camera-view setter and explosion button raise their events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Resources.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameSetting.h"
#include "game/flow/MoveSettings.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Checks the tuning assets from two sides: instances loaded by name through Resources, which carry
// the shipped values, and instances built in the test, which carry only the member defaults. The
// constructor registers the asset types before each test body runs, so a later Load can find them.
// The event tests attach their listeners to a local GameSetting, so no shared asset keeps a lambda
// that refers to a finished test.
class GameSettingTest : public engine::testing::TestWorld {
 protected:
  GameSettingTest() { RegisterGameAssets(); }
};

TEST_F(GameSettingTest, ShippedAssetsLoadByName) {
  auto setting = engine::Resources::Load<GameSetting>("GameSetting");
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->CurrentType(), TypeCamera::ThirdPersonCamera);
  EXPECT_GT(setting->MaxZombie(), 0);
  // A scale or dollar range may shrink to a single value, so these bounds allow equality; the
  // speed range further down must have a real width.
  EXPECT_LE(setting->MinScaleZombie(), setting->MaxScaleZombie());
  EXPECT_LE(setting->CountDollarZombie().x, setting->CountDollarZombie().y);
  EXPECT_GT(setting->CountDollarZombie().x, 0);
  EXPECT_LT(setting->MinSpeedMoveZombie(), setting->MaxSpeedMoveZombie());
  EXPECT_FLOAT_EQ(setting->CurveSpeed().Evaluate(0.5f), 1.0f);
  EXPECT_GT(setting->ColorDamageZombie().a, 0.0f);

  auto move = engine::Resources::Load<MoveSettings>("MoveSettings");
  ASSERT_NE(move, nullptr);
  EXPECT_GT(move->NextWayPointDistance(), 0.0f);

  auto wallet = engine::Resources::Load<PlayerData>("PlayerData");
  ASSERT_NE(wallet, nullptr);
  // Compares the pointers, not the contents: two Loads must give the same object while the first
  // is still held.
  EXPECT_EQ(wallet, engine::Resources::Load<PlayerData>("PlayerData")) << "one shared instance per name";
}

TEST_F(GameSettingTest, NewAssetStartsWithTheDesignerDefaults) {
  const GameSetting fresh;
  EXPECT_EQ(fresh.CurrentType(), TypeCamera::ThirdPersonCamera);
  EXPECT_FLOAT_EQ(fresh.MinSpeedMoveZombie(), 1.0f);
  EXPECT_FLOAT_EQ(fresh.MaxSpeedMoveZombie(), 3.0f);
  EXPECT_FLOAT_EQ(fresh.SpeedMoveTrain(), 6.0f);
  EXPECT_FLOAT_EQ(fresh.SpeedMoveBullet(), 100.0f);
  EXPECT_FLOAT_EQ(fresh.JoystickSpeedReset(), 10.0f);
  EXPECT_FLOAT_EQ(fresh.DelayExplosionRail(), 0.1f);
  // The shipped file must have an alpha above zero, so that test can only pass if the colour was
  // really read from the file.
  EXPECT_FLOAT_EQ(fresh.ColorDamageZombie().a, 0.0f);
  EXPECT_EQ(fresh.MaxZombie(), 0);
  EXPECT_FALSE(fresh.EnabledBalance());
  EXPECT_FALSE(fresh.CurrentPlayer());
}

TEST_F(GameSettingTest, SettingTheSameViewStillRaises) {
  GameSetting setting;
  std::vector<TypeCamera> heard;
  setting.OnSelectedTypeCamera.AddListener([&](TypeCamera view) {
    heard.push_back(view);
    EXPECT_EQ(setting.CurrentType(), view) << "stored before the event";
  });
  // This is already the default view, so a setter that skipped unchanged values would leave one
  // entry in the list instead of two.
  setting.SetCurrentType(TypeCamera::ThirdPersonCamera);
  setting.SetCurrentType(TypeCamera::FirstPersonCamera);
  EXPECT_EQ(heard, (std::vector<TypeCamera>{TypeCamera::ThirdPersonCamera, TypeCamera::FirstPersonCamera}));
}

TEST_F(GameSettingTest, ExplosionButtonRaisesOnlyWhenSomeoneListens) {
  GameSetting setting;
  EXPECT_NO_THROW(setting.ExplosionTrainButton());
  int explosions = 0;
  setting.ExplosionTrain.AddListener([&] { ++explosions; });
  setting.ExplosionTrainButton();
  EXPECT_EQ(explosions, 1);
}

}  // namespace
}  // namespace game
