// Tests of the soak's starting save store (tests/soak/full-train.sql) against the shipped train,
// turret and card content: every record stands on its point at its turret's top level, the card
// levels agree with the train, and every card shows its maximum and sells nothing more, however
// full the wallet, so a soak from this store never grows the scene by a purchase.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "content/level/CardListContent.h"
#include "content/level/LevelWorld.h"
#include "content/level/UpgradeContent.h"
#include "core/sound/SoundRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretPoint.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/world/TrainController.h"
#include "tests/support/ShippedTrain.h"
#include "tests/support/TestWorld.h"

namespace {

using game::TurretType;

const std::filesystem::path kStoreSql = std::filesystem::path(RAILWARDEN_TEST_SOURCE_DIR) / "soak" / "full-train.sql";

// The store made from the SQL file in a fresh folder, as ./soak makes it, and made current.
class SqlStore {
 public:
  explicit SqlStore(const std::filesystem::path& sql)
      : _dir(std::filesystem::temp_directory_path() / ("full-train-store-" + std::to_string(std::random_device{}()))) {
    std::filesystem::create_directories(_dir);
    std::ifstream in(sql);
    if (!in) throw std::runtime_error("cannot read " + sql.string());
    std::stringstream text;
    text << in.rdbuf();
    sqlite3* db = nullptr;
    const std::string file = (_dir / "prefs.sqlite3").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + file);
    char* error = nullptr;
    const int code = sqlite3_exec(db, text.str().c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    if (code != SQLITE_OK) throw std::runtime_error(sql.string() + " does not apply: " + message);
    _store = std::make_unique<engine::PrefsStore>(_dir);
    _scope = std::make_unique<engine::Prefs::Scope>(*_store);
  }
  ~SqlStore() {
    _scope.reset();
    _store.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  SqlStore(const SqlStore&) = delete;
  SqlStore& operator=(const SqlStore&) = delete;

 private:
  std::filesystem::path _dir;
  std::unique_ptr<engine::PrefsStore> _store;
  std::unique_ptr<engine::Prefs::Scope> _scope;
};

class FullTrainStoreTest : public engine::testing::TestWorld {
 protected:
  FullTrainStoreTest() : store(kStoreSql) { engine::testing::RegisterShippedTrainContent(); }
  ~FullTrainStoreTest() override {
    // The card views and the manager save on teardown, into the store while it is current.
    world.reset();
    game::GameEvent::ResetForTests();
  }

  // The shipped train on a rail, rebuilt from the store as a lobby does.
  game::UpgradeManager& LoadTrain() {
    game::TrainController& train = engine::testing::ShippedTrainOnARail();
    game::UpgradeManager& manager = content::BuildUpgradeManager(nullptr);
    manager.Init(train);
    manager.LoadData();
    return manager;
  }

  SqlStore store;
};

TEST_F(FullTrainStoreTest, EveryPointHoldsATurretOfItsKindAtItsTopLevel) {
  game::UpgradeManager& manager = LoadTrain();
  ASSERT_NE(manager.Controller(), nullptr);
  auto railCar = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyRailCar");
  EXPECT_EQ(manager.LevelTrain(), railCar->MaxLevel() - 1) << "every car the rail-car card sells";
  EXPECT_EQ(manager.Controller()->CountRailCar(), 2 + manager.LevelTrain());
  ASSERT_FALSE(manager.Points().empty());
  EXPECT_EQ(manager.CountTurrets(), static_cast<int>(manager.Points().size())) << "one record a point, none dropped";
  for (const auto& point : manager.Points()) {
    SCOPED_TRACE("point " + std::to_string(point->ID()));
    const game::Turret* turret = point->CurrentTurret();
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->CurrentType(), point->CurrentType());
    EXPECT_EQ(turret->Level(), turret->MaxLevel() - 1);
  }
}

TEST_F(FullTrainStoreTest, CardLevelsAreThoseThePurchasesOfThisTrainLeave) {
  game::UpgradeManager& manager = LoadTrain();
  // A turret card starts at 1 with the default turret at level 0, and each purchase builds a
  // turret at 0 or raises one: its level is the sum over its kind of (turret level + 1).
  const struct {
    const char* card;
    TurretType kind;
  } kinds[] = {{"Cards/CardBuyHero", TurretType::HumanTurret}, {"Cards/CardBuyGun", TurretType::GunTurret}};
  for (const auto& [name, kind] : kinds) {
    SCOPED_TRACE(name);
    int levels = 0;
    for (const auto& point : manager.Points())
      if (const game::Turret* turret = point->CurrentTurret(); turret != nullptr && turret->CurrentType() == kind)
        levels += turret->Level() + 1;
    auto card = engine::Resources::Load<game::CardUpgrade>(name);
    card->LoadData();
    EXPECT_EQ(card->Level(), levels);
  }
  auto railCar = engine::Resources::Load<game::CardUpgrade>("Cards/CardBuyRailCar");
  railCar->LoadData();
  EXPECT_EQ(railCar->Level(), 1 + manager.LevelTrain());
}

TEST_F(FullTrainStoreTest, NoCardSellsAnythingMoreWhateverTheWallet) {
  game::UpgradeManager& manager = LoadTrain();
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  constexpr int kRich = 1'000'000'000;
  wallet->SetMoney(kRich);
  engine::GameObject& canvas = engine::ui::UiObject::Create("Canvas");
  canvas.AddComponent<engine::ui::Canvas>();
  game::ListUpgradeUI& list = content::BuildCardList(canvas.transform(), nullptr);
  ASSERT_EQ(list.CardUis().size(), 3u);
  const std::string turretsBefore = engine::Prefs::GetString("JV_TurretsData");
  for (const auto& view : list.CardUis()) {
    SCOPED_TRACE(view->Card()->Name());
    const int level = view->Card()->Level();
    const engine::Transform* cost = view->transform().Find("Cost/Text");
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->gameObject().GetComponent<engine::ui::Text>()->text(), "MAX LVL")
        << "a card that sells nothing more says so";
    view->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(view->Card()->Level(), level);
    EXPECT_EQ(wallet->Money(), kRich);
  }
  EXPECT_EQ(manager.CountTurrets(), static_cast<int>(manager.Points().size()));
  manager.SaveData();
  EXPECT_EQ(engine::Prefs::GetString("JV_TurretsData"), turretsBefore) << "the game writes the list back as stored";
}

}  // namespace
