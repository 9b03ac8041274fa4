// Tests of the spawner's cap on enabled zombies (fixed, or growing with the turret count when
// balancing is on) and of its live count, which reports every time it drops to zero.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "engine/core/GameObject.h"
#include "game/combat/EnemyManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameSetting.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Inputs of the cap calculation and the cap expected from them.
struct CapCase {
  const char* name;
  int maxZombie;
  bool balance;
  int turrets;
  int cap;
};
// GoogleTest finds this function by its name and argument and prints the case name in messages,
// instead of the raw bytes of the struct.
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class EnemyCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(EnemyCapTest, CapFollowsTheTurretCountWhenBalancing) {
  const CapCase& c = GetParam();
  EXPECT_EQ(EnemyManager::Cap(c.maxZombie, c.balance, c.turrets), c.cap);
}

// The balanced values fit maximum × turrets / 24, rounded up and kept between 1 and the maximum.
// Three turrets of 10 give 1.25, so 2; twelve give 5; forty give 16.7, held at 10. With a maximum
// of 25, three turrets give 3.125, so 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyCapTest,
    ::testing::Values(CapCase{"BalanceOffIgnoresTurrets", 10, false, 0, 10}, CapCase{"NoTurret", 10, true, 0, 1},
                      CapCase{"OneTurret", 10, true, 1, 1}, CapCase{"ThreeTurrets", 10, true, 3, 2},
                      CapCase{"SixTurrets", 10, true, 6, 3}, CapCase{"TwelveTurrets", 10, true, 12, 5},
                      CapCase{"TwentyFourTurrets", 10, true, 24, 10}, CapCase{"FortyTurrets", 10, true, 40, 10},
                      CapCase{"ShippedMaximumWithThreeTurrets", 25, true, 3, 4}),
    [](const ::testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

class EnemyCountTest : public engine::testing::TestWorld {
 protected:
  EnemyCountTest() {
    RegisterGameAssets();
    engine::GameObject& object = engine::GameObject::Create("EnemyManager");
    // Kept inactive until the settings are assigned, so the manager's enable hooks do not run
    // without them.
    object.SetActive(false);
    manager = &object.AddComponent<EnemyManager>();
    manager->SetGameSetting(std::make_shared<GameSetting>());
    object.SetActive(true);
    manager->OnDestroyAllEnemy += [this] { ++reports; };
  }
  EnemyManager* manager = nullptr;
  int reports = 0;
};

TEST_F(EnemyCountTest, EveryDropToZeroIsReported) {
  manager->SetCurrentCountEnemy(2);
  manager->SetCurrentCountEnemy(1);
  EXPECT_EQ(reports, 0);
  manager->SetCurrentCountEnemy(0);
  EXPECT_EQ(reports, 1);
  manager->SetCurrentCountEnemy(1);
  manager->SetCurrentCountEnemy(0);
  EXPECT_EQ(reports, 2);
  // The count goes from 0 to -1 without being positive in between, so the report depends on the
  // new value and not on a crossing from above zero.
  manager->SetCurrentCountEnemy(-1);
  EXPECT_EQ(reports, 3) << "below zero is reported too";
}

}  // namespace
}  // namespace game
