// Tests of a turret kind's tuning: range, reload speed, shot delay and spread grow with the
// upgrade card's level, read anew at every use, with the delay's floor and the spread's bounds.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>

#include "game/combat/TurretSettings.h"
#include "game/economy/CardUpgrade.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Sets base values on a TurretSettings, attaches a card at a given level and compares each getter
// with a result worked out by hand. In these cases a card level adds 0.5 to the range of 10 and
// 0.01 to the reload speed of 1, and takes 0.01 off both delay and spread.
struct CardLevelCase {
  const char* name;
  int cardLevel;
  float distanceAttack, speedReload, delayShot, spread;  // base values
  float wantDistance, wantReload, wantDelay, wantSpread;
};
void PrintTo(const CardLevelCase& c, std::ostream* os) { *os << c.name; }

class TurretSettingsTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<CardLevelCase> {};

TEST_P(TurretSettingsTest, ValuesFollowTheCardLevel) {
  const CardLevelCase& c = GetParam();
  auto card = std::make_shared<CardUpgrade>();
  // The maximum lies above every case's level, so the card's own limit plays no part.
  card->SetMaxLevel(20);
  card->SetLevel(c.cardLevel);
  TurretSettings settings;
  settings.SetCardUpdateState(card);
  settings.SetDistanceAttack(c.distanceAttack);
  settings.SetSpeedReload(c.speedReload);
  settings.SetDelayShot(c.delayShot);
  settings.SetSpread(c.spread);

  EXPECT_FLOAT_EQ(settings.DistanceAttack(), c.wantDistance);
  EXPECT_FLOAT_EQ(settings.SpeedReload(), c.wantReload);
  EXPECT_FLOAT_EQ(settings.DelayShot(), c.wantDelay);
  EXPECT_FLOAT_EQ(settings.Spread(), c.wantSpread);
}

// In the floor case the delay would be 0.06 - 4 * 0.01 = 0.02 and is raised to 0.05, while the
// spread would be -0.02 and stops at 0. Level 0 adds nothing, which leaves the cap alone to turn
// 1.5 into 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, TurretSettingsTest,
    ::testing::Values(CardLevelCase{"LevelOne", 1, 10, 1, 0.3f, 0.05f, 10.5f, 1.01f, 0.29f, 0.04f},
                      CardLevelCase{"LevelFour", 4, 10, 1, 0.3f, 0.05f, 12, 1.04f, 0.26f, 0.01f},
                      CardLevelCase{"DelayFloorNotBelowFiveHundredths", 4, 10, 1, 0.06f, 0.02f, 12, 1.04f, 0.05f, 0},
                      CardLevelCase{"SpreadCappedAtOne", 0, 10, 1, 0.3f, 1.5f, 10, 1, 0.3f, 1}),
    [](const ::testing::TestParamInfo<CardLevelCase>& info) { return std::string(info.param.name); });

TEST(TurretSettingsCardTest, CardLevelIsReadAnewAtEveryUse) {
  auto card = std::make_shared<CardUpgrade>();
  card->SetMaxLevel(10);
  card->SetLevel(1);
  TurretSettings settings;
  settings.SetCardUpdateState(card);
  settings.SetDistanceAttack(10);
  EXPECT_FLOAT_EQ(settings.DistanceAttack(), 10.5f);
  // Only the card changes here; a range stored at the first read would stay at 10.5 instead of 10
  // + 5 * 0.5.
  card->SetLevel(5);
  EXPECT_FLOAT_EQ(settings.DistanceAttack(), 12.5f);
}

}  // namespace
}  // namespace game
