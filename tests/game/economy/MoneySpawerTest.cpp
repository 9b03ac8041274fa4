// Tests of coin drops and the static coin pool: five coins per dead zombie worth 15 to 25 in
// all, landing on the ground within a unit of the zombie whatever its height; the pool's
// warm-up, reuse in list order, growth past twenty, and entries whose coins were destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "game/combat/Enemy.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/MoneySpawer.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Raises EnemyDead by hand and follows each drop from the spawner through the static pool to the
// coins. The spawner takes coins from the pool, starts their jumps and announces them as a list,
// which the fixture stores as one Drop per zombie. Tests finish coins by setting Complete, which
// deactivates them and so makes them available again. Pool and events are static, so the fixture
// resets both before and after a test.
const engine::TemplateRef kCoin("MoneySpawerTestCoin");

class MoneySpawerTest : public engine::testing::TestWorld {
 protected:
  MoneySpawerTest() {
    GameEvent::ResetForTests();
    // Entries left from another test would be counted with the twenty of the warm-up.
    PoolMoneyObject::ResetForTests();
    RegisterGameAssets();
    setting = std::make_shared<GameSetting>();
    setting->ReadFields({{"countDollarZombie", {{"x", 3}, {"y", 6}}}});
    wallet = std::make_shared<PlayerData>();
    // Registered before the spawner is activated, since the warm-up builds its coins from this
    // template. The pool calls the builder again when it grows, so it must stay usable for the
    // whole test.
    engine::Templates::Register(kCoin.Name(), [this]() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Coin");
      auto& coin = root.AddComponent<MoneyObject>();
      coin.SetGameSetting(setting);
      coin.SetPlayerData(wallet);
      return root;
    });
    engine::GameObject& go = engine::GameObject::Create("MoneySpawer");
    go.SetActive(false);
    spawner = &go.AddComponent<MoneySpawer>();
    spawner->SetPrefabMoney(kCoin);
    go.SetActive(true);
    // The list arrives by value and is moved into the record, so each Drop keeps its own vector of
    // pointers.
    GameEvent::OnSpawnMoneyList.Add([this](Enemy& enemy, std::vector<MoneyObject*> coins) {
      lists.push_back({&enemy, std::move(coins)});
    });
  }
  ~MoneySpawerTest() override {
    world.reset();
    GameEvent::ResetForTests();
    PoolMoneyObject::ResetForTests();
  }

  // A zombie that is never activated: the drop only reads its position.
  Enemy& MakeZombie(glm::vec3 position) {
    engine::GameObject& go = engine::GameObject::Create("Zombie");
    go.SetActive(false);
    go.transform().SetPosition(position);
    return go.AddComponent<Enemy>();
  }
  // An entry whose coin was destroyed tests false, so it is checked before its game object is
  // read.
  [[nodiscard]] static int ActiveCoins() {
    int active = 0;
    for (const auto& coin : PoolMoneyObject::Pool())
      if (coin && coin->gameObject().ActiveSelf()) ++active;
    return active;
  }

  // The pointers are not owned, and a finished coin can turn up again in a later Drop with a new
  // cost.
  struct Drop {
    Enemy* enemy;
    std::vector<MoneyObject*> coins;
  };
  std::shared_ptr<GameSetting> setting;
  std::shared_ptr<PlayerData> wallet;
  MoneySpawer* spawner = nullptr;
  std::vector<Drop> lists;
};

TEST_F(MoneySpawerTest, CreationWarmsTwentyInactiveCoinsUnderTheSpawner) {
  ASSERT_EQ(PoolMoneyObject::Pool().size(), 20u);
  for (const auto& coin : PoolMoneyObject::Pool()) {
    EXPECT_FALSE(coin->gameObject().ActiveSelf());
    // As children of the spawner, the pooled coins are destroyed along with it.
    EXPECT_EQ(coin->transform().Parent(), &spawner->transform());
  }
}

TEST_F(MoneySpawerTest, DeadZombieDropsFiveJumpingCoinsAndAnnouncesThem) {
  Enemy& zombie = MakeZombie({4, 0, -2});
  std::vector<glm::vec3> startPositions;
  // The position is taken inside the event, which a coin raises at the start of its jump, before
  // anything can move it.
  GameEvent::OnSpawnMoney.Add([&](MoneyObject& c) { startPositions.push_back(c.transform().Position()); });
  GameEvent::EnemyDead(zombie);

  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].enemy, &zombie);
  ASSERT_EQ(lists[0].coins.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    MoneyObject* coin = lists[0].coins[i];
    // The first five coins of the pool, in list order, each placed at the zombie when it starts.
    EXPECT_EQ(coin, PoolMoneyObject::Pool()[i].Get());
    EXPECT_TRUE(coin->gameObject().ActiveSelf());
    EXPECT_EQ(coin->CurrentState(), MoneyObject::MoneyState::Jump);
    // The checked at() reports a missing spawn event as an exception instead of reading past the
    // end.
    EXPECT_EQ(startPositions.at(i), glm::vec3(4, 0, -2));
  }
  EXPECT_EQ(PoolMoneyObject::Pool().size(), 20u);
}

TEST_F(MoneySpawerTest, EachZombiePaysFifteenToTwentyFive) {
  // Both starting values lie outside 15 to 25, so the first total replaces each of them.
  int lowest = 1000, highest = 0;
  // Sixty zombies need 300 coins; the pool can stay at twenty only because each drop is completed
  // before the next one.
  for (int i = 0; i < 60; ++i) {
    GameEvent::EnemyDead(MakeZombie({0, 0, 0}));
    int total = 0;
    for (MoneyObject* coin : lists.back().coins) {
      EXPECT_GE(coin->Cost(), 3);
      EXPECT_LE(coin->Cost(), 5);
      total += coin->Cost();
      coin->SetCurrentState(MoneyObject::MoneyState::Complete);  // frees the coin again
    }
    lowest = std::min(lowest, total);
    highest = std::max(highest, total);
  }
  EXPECT_GE(lowest, 15);
  EXPECT_LE(highest, 25);
  // Equal totals for all sixty zombies would mean that the costs do not vary.
  EXPECT_GT(highest, lowest);
  EXPECT_EQ(PoolMoneyObject::Pool().size(), 20u) << "paid coins are reused";
}

TEST_F(MoneySpawerTest, CoinsOfAZombieHighAboveGroundLandOnTheGroundNearIt) {
  const glm::vec3 zombie(10, 25, -4);
  // Four drops of five use exactly the twenty warmed coins, so no coin appears in two drops and
  // each target still belongs to its own zombie.
  for (int i = 0; i < 4; ++i) GameEvent::EnemyDead(MakeZombie(zombie));
  for (const Drop& drop : lists) {
    for (MoneyObject* coin : drop.coins) {
      const glm::vec3 target = coin->TargetPosition();
      EXPECT_EQ(target.y, 0.0f);
      // Only x and z are measured; the height difference of 25 would swamp the limit of 1.
      EXPECT_LE(glm::length(glm::vec2(target.x - zombie.x, target.z - zombie.z)), 1.0f);
    }
  }
}

TEST_F(MoneySpawerTest, TwentyOneCoinsInFlightMakeATwentyFirstThatStays) {
  for (int i = 0; i < 4; ++i) GameEvent::EnemyDead(MakeZombie({0, 0, 0}));
  ASSERT_EQ(ActiveCoins(), 20);
  // With all twenty active, the search finds no free coin and the pool has to grow.
  MoneyObject& extra = PoolMoneyObject::GetMoneyObject();
  EXPECT_FALSE(extra.gameObject().ActiveSelf()) << "handed out inactive; the caller activates it";
  ASSERT_EQ(PoolMoneyObject::Pool().size(), 21u);
  EXPECT_EQ(PoolMoneyObject::Pool().back().Get(), &extra);
  for (const Drop& drop : lists)
    for (MoneyObject* coin : drop.coins) coin->SetCurrentState(MoneyObject::MoneyState::Complete);
  EXPECT_EQ(PoolMoneyObject::Pool().size(), 21u);
  // Both the front coin and the extra one are free now; the front one is handed out because the
  // search runs in list order.
  EXPECT_EQ(&PoolMoneyObject::GetMoneyObject(), PoolMoneyObject::Pool().front().Get());
}

TEST_F(MoneySpawerTest, DestroyedCoinsStayListedAndAreSkipped) {
  world->Destroy(PoolMoneyObject::Pool()[0]->gameObject());
  world->Destroy(PoolMoneyObject::Pool()[1]->gameObject());
  Step();
  ASSERT_EQ(PoolMoneyObject::Pool().size(), 20u);
  EXPECT_FALSE(PoolMoneyObject::Pool()[0]);
  // Entries 0 and 1 are empty, so index 2 is the first usable one.
  EXPECT_EQ(&PoolMoneyObject::GetMoneyObject(), PoolMoneyObject::Pool()[2].Get());
  // Once the spawner and all its coins are gone, the next request makes a coin at the top.
  world->Destroy(spawner->gameObject());
  Step();
  MoneyObject& fresh = PoolMoneyObject::GetMoneyObject();
  // The twenty dead entries remain and the new coin is appended after them.
  EXPECT_EQ(PoolMoneyObject::Pool().size(), 21u);
  EXPECT_EQ(fresh.transform().Parent(), nullptr);
}

TEST_F(MoneySpawerTest, DisabledSpawnerDropsNothing) {
  // The warm-up has already run, so twenty coins exist and the zero below means that none was
  // activated.
  spawner->SetEnabled(false);
  GameEvent::EnemyDead(MakeZombie({0, 0, 0}));
  EXPECT_TRUE(lists.empty());
  EXPECT_EQ(ActiveCoins(), 0);
}

}  // namespace
}  // namespace game
