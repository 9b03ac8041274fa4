// Tests of the level's zombie spawner on the shipped location, train and zombie: the start
// delay, the cap on enabled zombies, the report once none is left, stopping, and zombies that
// stand at their spawn point before they are sent walking, and the zombie pool.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/level/LevelWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/nav/Seeker.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/PoolEnemy.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the zombie spawner in the full level world with tuning chosen by each test, and checks
// counts frame by frame. Level() overlays the JSON on the shared GameSetting, builds the world,
// and hands the location and a train to the spawner; spawning starts when a test asks for it.
// Times in the tuning are seconds and the tests step at 60 frames a second. The last test needs no
// level and works on a pool of its own.
class EnemySpawnerTest : public engine::testing::TestWorld {
 protected:
  // `prefs` is initialised before the body runs, so the temporary preferences are in place when
  // the content is registered.
  EnemySpawnerTest() : prefs("enemy-spawner") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  ~EnemySpawnerTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  // The level world on the first location with a standing three-car train, its spawner given
  // the location and the train; `tuning` overrides the shipped spawn tuning first.
  game::EnemyManager& Level(const char* tuning) {
    // The local pointer is dropped when the method returns, so the override works because
    // Resources hands the same object to later loads. Keys missing from `tuning` keep their
    // current values.
    auto setting = engine::Resources::Load<game::GameSetting>("GameSetting");
    engine::FromJsonInto(nlohmann::json::parse(tuning), *setting);
    level = content::BuildLevelWorld();
    game::Location& location = level.locationManager->LoadNextLevel();
    auto& train = engine::InstantiateAs<game::TrainController>(engine::TemplateRef("Train"));
    train.SetSpline(location.CurrentSpline(), location.StartLevel(), location.EndLevel());
    train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarLead")));
    // Two trailing cars plus the lead car added above make three.
    for (int i = 0; i < 2; ++i)
      train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarTrailing")));
    location.InitPlayer(train);
    game::EnemyManager& spawner = *level.enemyManager;
    // The spawner needs both the location and the train before StartSpawn or SpawnEnemy is called,
    // which is why they are set here and not in the tests.
    spawner.SetLocation(&location);
    spawner.SetPlayer(train);
    return spawner;
  }

  // Members are destroyed after the destructor's body, so the temporary preferences outlast the
  // world that is reset there.
  engine::testing::TempPrefs prefs;
  content::LevelWorld level;
};

TEST_F(EnemySpawnerTest, BalancedSpawnerWithoutTurretsKeepsOneZombieAtATime) {
  game::EnemyManager& spawner =
      Level(R"({"enabledBalance": true, "maxZombieScene": 10, "delaySpawnStartLevel": 1, "delaySpawnZombie": 0.1})");
  spawner.StartSpawn();
  // 55 frames are about 0.92 s, just short of the one-second start delay.
  Step(55);
  EXPECT_EQ(spawner.CurrentCountEnemy(), 0) << "nothing before the start delay";
  int most = 0;
  // Five seconds at a 0.1 s delay leave time for far more than ten zombies, so a highest count of
  // one comes from the balancing and not from maxZombieScene or a lack of time.
  for (int i = 0; i < 300; ++i) {
    Step();
    most = std::max(most, spawner.CurrentCountEnemy());
  }
  EXPECT_EQ(most, 1);
}

TEST_F(EnemySpawnerTest, UnbalancedSpawnerFillsUpToItsMaximumAndReportsWhenNoneIsLeft) {
  game::EnemyManager& spawner =
      Level(R"({"enabledBalance": false, "maxZombieScene": 3, "delaySpawnStartLevel": 0, "delaySpawnZombie": 0.1})");
  int reports = 0;
  spawner.OnDestroyAllEnemy += [&] { ++reports; };
  spawner.StartSpawn();
  int most = 0;
  // Three zombies need only a few tenths of a second; the rest of the four seconds shows that the
  // cap holds. The highest count is kept because a brief overshoot would not show in the final
  // one.
  for (int i = 0; i < 240; ++i) {
    Step();
    most = std::max(most, spawner.CurrentCountEnemy());
  }
  EXPECT_EQ(most, 3);
  EXPECT_EQ(reports, 0);

  spawner.StopSpawn();
  Step(60);
  EXPECT_EQ(spawner.CurrentCountEnemy(), 3) << "stopping leaves the walking zombies alone";
  // Deactivating a zombie is enough for it to leave the count. Three go one after another, yet the
  // report comes once, when the count reaches zero.
  for (const auto& zombie : spawner.Pool()->Enemies())
    if (zombie->gameObject().ActiveSelf()) zombie->gameObject().SetActive(false);
  EXPECT_EQ(spawner.CurrentCountEnemy(), 0);
  EXPECT_EQ(reports, 1) << "the last zombie gone is reported once";
}

TEST_F(EnemySpawnerTest, SecondStartReplacesTheRunningLoopInsteadOfDoublingTheRate) {
  game::EnemyManager& spawner =
      Level(R"({"enabledBalance": false, "maxZombieScene": 20, "delaySpawnStartLevel": 0, "delaySpawnZombie": 2})");
  spawner.StartSpawn();
  Step(10);
  spawner.StartSpawn();
  // The second start comes at frame 10, so its loop's next zombie is due near frame 130 of the 150
  // stepped. A surviving first loop would add its own near frame 120 and make the count four.
  Step(140);
  // One loop: a zombie at each start, then one two seconds after the second (two loops would
  // add one two seconds after the first as well).
  EXPECT_EQ(spawner.CurrentCountEnemy(), 3);
}

TEST_F(EnemySpawnerTest, ZombieStandsAtItsSpawnPointBeforeItsFirstPathIsAsked) {
  game::EnemyManager& spawner =
      Level(R"({"enabledBalance": false, "maxZombieScene": 1, "delaySpawnStartLevel": 0, "delaySpawnZombie": 1})");
  Step();
  // SpawnEnemy is called directly, without StartSpawn, so the position can be read before any
  // frame lets the zombie move.
  game::Enemy* zombie = spawner.SpawnEnemy();
  ASSERT_NE(zombie, nullptr);
  const glm::vec3 spawned = zombie->transform().Position();
  // This gives the path check below its meaning: a path begun at the spawner's own position, over
  // 10 units away, could not start within 2 units of the spawn point.
  ASSERT_GT(glm::distance(spawned, spawner.transform().Position()), 10.0f) << "the pool rests away from the tile";
  EXPECT_GE(zombie->Heals(), 1);
  EXPECT_LE(zombie->Heals(), 5);
  Step(3);
  const engine::PathPtr& path = zombie->gameObject().GetComponent<engine::Seeker>()->GetCurrentPath();
  ASSERT_NE(path, nullptr);
  ASSERT_FALSE(path->vectorPath.empty());
  EXPECT_LT(glm::distance(path->vectorPath.front(), spawned), 2.0f) << "the first path starts where it stands";
  EXPECT_EQ(spawner.SpawnEnemy(), nullptr) << "the cap of one is reached";
}

TEST_F(EnemySpawnerTest, PoolHandsOutTheFirstInactiveZombieAndGrowsByOneWhenNoneIs) {
  engine::GameObject& object = engine::GameObject::Create("Pool");
  object.SetActive(false);
  auto& pool = object.AddComponent<game::PoolEnemy>();
  pool.SetPrefab(engine::TemplateRef("Zombie"));
  // Prefab and size are set while the object is inactive, because the pool makes its first zombies
  // on activation.
  pool.SetStartSize(1);
  object.SetActive(true);
  ASSERT_EQ(pool.Enemies().size(), 1u);
  EXPECT_FALSE(pool.Enemies()[0]->gameObject().ActiveSelf());

  game::Enemy& first = pool.GetFreeEnemy();
  EXPECT_EQ(&first, pool.Enemies()[0].Get());
  // The first zombie was activated when it was handed out, so none is free now and the pool has to
  // grow from one to two.
  game::Enemy& second = pool.GetFreeEnemy();
  EXPECT_EQ(pool.Enemies().size(), 2u);
  EXPECT_TRUE(second.gameObject().ActiveSelf());
  first.gameObject().SetActive(false);
  EXPECT_EQ(&pool.GetFreeEnemy(), &first) << "a returned zombie is reused before the pool grows";
  EXPECT_EQ(pool.Enemies().size(), 2u);
}

}  // namespace
