// Tests of the upgrade manager: the train rebuilt from its saved make-up (or the defaults), the
// numbering of turret points across default and bought cars, the bought cars' templates in
// turn, the turret cards' maxima, the three purchases, the saved keys and their round trip, and
// the faults it meets sound: an unreadable turret list, records the train cannot hold, a turret
// card with nothing to build, empty car-template lists.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/spline/Spline.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/PoolBullet.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretLevel.h"
#include "game/combat/TurretPoint.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/StoredPrefsRow.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

constexpr TurretType kHero = TurretType::HumanTurret;
constexpr TurretType kGun = TurretType::GunTurret;

// A car whose turret points take these kinds, in order.
void RegisterCar(const std::string& name, std::vector<TurretType> points) {
  engine::Templates::Register(name, [name, points]() -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name);
    auto& car = root.AddComponent<RailCar>();
    car.SetOffsetZ(-4.5f);
    for (size_t i = 0; i < points.size(); ++i) {
      engine::GameObject& mount = engine::GameObject::Create("TurretPoint" + std::to_string(i));
      mount.transform().SetParent(&root.transform(), false);
      auto& point = mount.AddComponent<TurretPoint>();
      point.SetCurrentType(points[i]);
      car.AddTurretPoint(point);
    }
    return root;
  });
}

// A turret of the kind with `levels` levels, each a model with a muzzle of its own, sharing one
// (empty) bullet pool: these turrets never fire.
void RegisterTurret(const std::string& name, TurretType type, int levels) {
  engine::Templates::Register(name, [name, type, levels]() -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name);
    auto& turret = root.AddComponent<Turret>();
    turret.SetCurrentType(type);
    auto& pool = root.AddComponent<PoolBullet>();
    for (int i = 0; i < levels; ++i) {
      engine::GameObject& model = engine::GameObject::Create("Model" + std::to_string(i));
      model.transform().SetParent(&root.transform(), false);
      TurretLevel level;
      level._model = engine::Ref<engine::GameObject>(&model);
      level._pointSpawnBullet.emplace_back(&model.transform());
      level._poolBullet = engine::Ref<PoolBullet>(&pool);
      turret.AddLevel(std::move(level));
    }
    engine::GameObject& buy = engine::GameObject::Create("ParticleBuy");
    buy.transform().SetParent(&root.transform(), false);
    buy.SetActive(false);
    turret.SetParticleBuy(&buy);
    return root;
  });
}

std::shared_ptr<CardUpgrade> MakeCard(const std::string& name, int maxLevel) {
  auto card = std::make_shared<CardUpgrade>();
  card->SetName(name);
  card->ReadFields({{"startCost", 10}, {"multipleCost", 10}, {"maxLevel", maxLevel}});
  card->OnLoaded();
  return card;
}

class UpgradeManagerTest : public engine::testing::TestWorld {
 protected:
  UpgradeManagerTest() : prefs("game-upgrades") {
    GameEvent::ResetForTests();
    RegisterGameAssets();
    RegisterCar("UmCarHeroGun", {kHero, kGun});
    RegisterCar("UmCarHero", {kHero});
    RegisterCar("UmCarGunGun", {kGun, kGun});
    RegisterCar("UmCarNone", {});
    RegisterTurret("UmHero", kHero, 3);
    RegisterTurret("UmGun", kGun, 3);
    engine::GameObject& railObject = engine::GameObject::Create("Rail");
    rail = &railObject.AddComponent<engine::Spline>();
    rail->AddNode({0, 0, 0}, {0, 0, 10});
    rail->AddNode({0, 0, 80}, {0, 0, 90});
    engine::GameObject& go = engine::GameObject::Create("UpgradeManager");
    go.SetActive(false);
    manager = &go.AddComponent<UpgradeManager>();
    manager->SetDefaultCars({engine::TemplateRef("UmCarHeroGun"), engine::TemplateRef("UmCarHero")});
    manager->SetDefaultTurret({{kHero, 0, 0}, {kGun, 1, 0}});
    manager->SetRailCars({engine::TemplateRef("UmCarGunGun")});
    manager->SetHeroTurret(engine::TemplateRef("UmHero"));
    manager->SetGunTurret(engine::TemplateRef("UmGun"));
    manager->SetCardBuyHero(hero);
    manager->SetCardBuyGun(gun);
    manager->SetCarBuyRailCar(railCar);
    go.SetActive(true);
  }
  ~UpgradeManagerTest() override {
    world.reset();
    GameEvent::ResetForTests();
  }

  // A new train on the rail, handed to the manager, as each lobby entry does.
  TrainController& NewTrain() {
    engine::GameObject& go = engine::GameObject::Create("Train");
    auto& train = go.AddComponent<TrainController>();
    train.SetSpline(rail, 60, 70);
    manager->Init(train);
    return train;
  }
  // Numbers of the points of the car, in the car's order.
  static std::vector<int> Ids(const RailCar& car) {
    std::vector<int> ids;
    for (const auto& point : car.Points()) ids.push_back(point->ID());
    return ids;
  }
  // Kind and level of the turret on each point ("-" for none).
  std::string Turrets() const {
    std::string out;
    for (const auto& point : manager->Points()) {
      const Turret* turret = point->CurrentTurret();
      out += turret == nullptr ? "-" : (turret->CurrentType() == kHero ? "H" : "G") + std::to_string(turret->Level());
      out += ' ';
    }
    return out;
  }
  static std::string Saved() { return engine::Prefs::GetString("JV_TurretsData", "(none)"); }

  engine::testing::TempPrefs prefs;
  engine::Spline* rail = nullptr;
  UpgradeManager* manager = nullptr;
  std::shared_ptr<CardUpgrade> hero = MakeCard("CardBuyHero", 1);
  std::shared_ptr<CardUpgrade> gun = MakeCard("CardBuyGun", 1);
  std::shared_ptr<CardUpgrade> railCar = MakeCard("CardBuyRailCar", 5);
};

TEST_F(UpgradeManagerTest, FreshInstallRidesTheDefaultTrainAndTheFirstSaveWritesTheDefaults) {
  TrainController& train = NewTrain();
  manager->LoadData();
  ASSERT_EQ(train.CountRailCar(), 2);
  EXPECT_EQ(train.Cars()[0]->gameObject().Name(), "DefaultCar");
  EXPECT_EQ(train.Cars()[1]->gameObject().Name(), "DefaultCar");
  EXPECT_EQ(Turrets(), "H0 G0 - ");
  EXPECT_EQ(manager->CountTurrets(), 2);
  manager->SaveData();
  EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":0},{"turretType":1,"idPoint":1,"Level":0}]})");
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", -1), 0);
  EXPECT_TRUE(manager->Points().empty());
}

TEST_F(UpgradeManagerTest, PointsAreNumberedAcrossDefaultThenBoughtCarsTheSameOnEveryTrain) {
  engine::Prefs::SetInt("JV_LevelTrain", 1);
  for (int run = 0; run < 2; ++run) {
    TrainController& train = NewTrain();
    manager->LoadData();
    ASSERT_EQ(train.CountRailCar(), 3) << "run " << run;
    EXPECT_EQ(Ids(*train.Cars()[0]), (std::vector<int>{0, 1}));
    EXPECT_EQ(Ids(*train.Cars()[1]), (std::vector<int>{2}));
    EXPECT_EQ(Ids(*train.Cars()[2]), (std::vector<int>{3, 4}));
    EXPECT_EQ(train.Cars()[2]->gameObject().Name(), "RailCar_0");
    manager->SaveData();
    engine::Destroy(train.gameObject());
  }
}

TEST_F(UpgradeManagerTest, BoughtCarsTakeTheTemplatesInTurn) {
  manager->SetRailCars({engine::TemplateRef("UmCarHero"), engine::TemplateRef("UmCarGunGun")});
  engine::Prefs::SetInt("JV_LevelTrain", 2);
  TrainController& train = NewTrain();
  manager->LoadData();
  railCar->SetLevel(3);
  railCar->Upgrade();
  ASSERT_EQ(train.CountRailCar(), 5);
  std::vector<size_t> points;
  for (int i = 2; i < 5; ++i) points.push_back(train.Cars()[static_cast<size_t>(i)]->Points().size());
  EXPECT_EQ(points, (std::vector<size_t>{1, 2, 1})) << "templates 0, 1, 0";
  EXPECT_EQ(train.Cars()[4]->gameObject().Name(), "RailCar_2");
}

// The turret card's maximum: 1 + the turret's levels for each point of its kind, less the
// purchases the default turrets of that kind stand for; the card reaches it with the purchase
// that leaves nothing of its kind to build or raise.
struct MaximumCase {
  std::string name;
  std::vector<std::string> defaultCars;
  std::vector<TurretData> defaults;
  int heroMax, gunMax;
};
void PrintTo(const MaximumCase& c, std::ostream* os) { *os << c.name; }

class CardMaximumTest : public UpgradeManagerTest, public ::testing::WithParamInterface<MaximumCase> {};

TEST_P(CardMaximumTest, TurretCardsReachTheirMaximumWhenEveryPointIsAtItsTop) {
  std::vector<engine::TemplateRef> cars;
  for (const std::string& car : GetParam().defaultCars) cars.emplace_back(car);
  manager->SetDefaultCars(cars);
  manager->SetDefaultTurret(GetParam().defaults);
  NewTrain();
  manager->LoadData();
  EXPECT_EQ(hero->MaxLevel(), GetParam().heroMax);
  EXPECT_EQ(gun->MaxLevel(), GetParam().gunMax);
  for (const auto& card : {hero, gun}) {
    SCOPED_TRACE(card->Name());
    // Bought as the view buys: while below the maximum and the train has something to sell.
    int purchases = 0;
    while (!card->HaveMaxLevel() && card->CanFulfilPurchase() && purchases < 100) {
      card->Upgrade();
      ++purchases;
    }
    EXPECT_TRUE(card->HaveMaxLevel()) << "nothing is left to buy at level " << card->Level();
    EXPECT_FALSE(card->CanFulfilPurchase()) << "at its maximum the train still sells";
  }
  for (const auto& point : manager->Points()) {
    SCOPED_TRACE("point " + std::to_string(point->ID()));
    ASSERT_NE(point->CurrentTurret(), nullptr);
    EXPECT_FALSE(point->CurrentTurret()->HaveUnlock());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maxima, CardMaximumTest,
    ::testing::Values(
        MaximumCase{"ThreeHeroPointsOfThreeLevelsGiveTen", {"UmCarHeroGun", "UmCarHero", "UmCarHero"}, {}, 10, 4},
        MaximumCase{"NoPointOfAKindLeavesItsCardAtOne", {"UmCarGunGun"}, {}, 1, 7},
        MaximumCase{"ACarWithoutPointsAddsNothing", {"UmCarNone", "UmCarHero"}, {}, 4, 1},
        MaximumCase{"DefaultTurretsAreThePurchasesOfTheirLevels",
                    {"UmCarHeroGun", "UmCarHero", "UmCarHero"},
                    {{kHero, 0, 0}, {kGun, 1, 0}, {kHero, 3, 1}},
                    10 - 1 - 2,
                    4 - 1},
        MaximumCase{"DefaultTurretsAtTheTopOfEveryPointLeaveNothingToSell",
                    {"UmCarHeroGun", "UmCarHero"},
                    {{kHero, 0, 2}, {kGun, 1, 2}, {kHero, 2, 2}},
                    1,
                    1},
        // A gun on a hero point, a point the train lacks, a level the turret lacks and a second
        // record on a taken point are skipped by the train, so their points stay for sale.
        MaximumCase{"DefaultRecordsTheTrainSkipsStandForNothing",
                    {"UmCarHeroGun", "UmCarHero"},
                    {{kGun, 0, 0}, {kHero, 7, 0}, {kHero, 2, 5}, {kHero, 0, 1}, {kHero, 0, 2}},
                    7 - 2,
                    4}),
    [](const ::testing::TestParamInfo<MaximumCase>& info) { return info.param.name; });

// A train whose every point holds a default turret at its top level, in the lobby's card views:
// both turret cards say so, and a click with a full wallet buys nothing.
TEST_F(UpgradeManagerTest, FullDefaultTrainShowsMaxLevelOnBothTurretCardsAndSellsNothing) {
  manager->SetDefaultTurret({{kHero, 0, 2}, {kGun, 1, 2}, {kHero, 2, 2}});
  NewTrain();
  manager->LoadData();
  auto wallet = std::make_shared<PlayerData>();
  wallet->SetMoney(1'000'000);
  for (const auto& card : {hero, gun}) {
    SCOPED_TRACE(card->Name());
    // Inactive while it is wired, so the view's hooks find its own wallet.
    engine::GameObject& root = engine::ui::UiObject::Create("Card");
    root.SetActive(false);
    auto& view = root.AddComponent<CardUI>();
    view.SetPlayerData(wallet);
    auto& level = engine::ui::UiObject::Create("Level", &root.transform()).AddComponent<engine::ui::Text>();
    auto& cost = engine::ui::UiObject::Create("Cost", &root.transform()).AddComponent<engine::ui::Text>();
    engine::GameObject& marker = engine::ui::UiObject::Create("NotMoney", &root.transform());
    view.SetTextLevel(&level);
    view.SetTextCost(&cost);
    view.SetNotMoney(&marker);
    root.SetActive(true);
    view.Init(card);
    EXPECT_EQ(cost.text(), "MAX LVL");
    EXPECT_TRUE(marker.ActiveSelf());
    view.Click();
    EXPECT_EQ(card->Level(), 1);
    EXPECT_EQ(level.text(), "LVL 1");
    EXPECT_EQ(wallet->Money(), 1'000'000);
  }
  EXPECT_EQ(Turrets(), "H2 G2 H2 ");
}

TEST_F(UpgradeManagerTest, HeroPurchaseRaisesTheFirstTurretBelowItsTopBeforeBuildingANewOne) {
  TrainController& train = NewTrain();
  manager->LoadData();
  ASSERT_EQ(Turrets(), "H0 G0 - ");
  const int maxBefore = hero->MaxLevel();
  hero->Upgrade();
  EXPECT_EQ(Turrets(), "H1 G0 - ") << "upgraded although point 2 is free";
  EXPECT_EQ(hero->MaxLevel(), maxBefore);
  hero->Upgrade();
  hero->Upgrade();
  EXPECT_EQ(Turrets(), "H2 G0 H0 ") << "the top one stays, a new one stands on the free point";
  EXPECT_TRUE(train.Cars()[1]->Points()[0]->CurrentTurret()->ParticleBuy()->ActiveSelf());
  EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":1,"Level":0},)"
                     R"({"turretType":0,"idPoint":2,"Level":0}]})")
      << "each purchase saves the train";
}

TEST_F(UpgradeManagerTest, RailCarPurchaseAddsACarBehindWithTheNextPointsAndRaisesTheMaxima) {
  engine::GameObject& cameras = engine::GameObject::Create("Cameras");
  cameras.SetActive(false);
  auto& camera = cameras.AddComponent<CameraController>();
  camera.SetMaxDistanceRail(10);
  cameras.SetActive(true);
  manager->SetCameraController(&camera);
  TrainController& train = NewTrain();
  manager->LoadData();
  ASSERT_EQ(gun->MaxLevel(), 3) << "one gun point, its default gun stands for one purchase";
  EXPECT_FLOAT_EQ(camera.CurrentPositionFollow(), 0.2f) << "the camera learns the built train's length";
  railCar->Upgrade();
  EXPECT_FLOAT_EQ(camera.CurrentPositionFollow(), 0.3f) << "and every bought car";
  EXPECT_EQ(manager->LevelTrain(), 1);
  ASSERT_EQ(train.CountRailCar(), 3);
  EXPECT_EQ(Ids(*train.Cars()[2]), (std::vector<int>{3, 4}));
  EXPECT_EQ(gun->MaxLevel(), 9);
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 1);
  gun->Upgrade();  // raises the gun on point 1
  gun->Upgrade();
  gun->Upgrade();  // point 1 is at its top: a new gun on point 3 of the bought car
  EXPECT_EQ(Turrets(), "H0 G2 - G0 - ");
}

TEST_F(UpgradeManagerTest, SavedTrainRebuildsTheSame) {
  NewTrain();
  manager->LoadData();
  railCar->Upgrade();
  gun->Upgrade();
  for (int i = 0; i < 3; ++i) hero->Upgrade();
  const std::string before = Turrets();
  manager->SaveData();
  const std::string saved = Saved();

  TrainController& again = NewTrain();
  manager->LoadData();
  EXPECT_EQ(again.CountRailCar(), 3);
  EXPECT_EQ(Turrets(), before);
  manager->SaveData();
  EXPECT_EQ(Saved(), saved);
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 1);
}

TEST_F(UpgradeManagerTest, UnreadableTurretListFallsBackToTheDefaultsWithOneLineNamingTheKey) {
  engine::Prefs::SetString("JV_TurretsData", "{not json");
  engine::ScopedLogCapture log;
  TrainController& train = NewTrain();
  manager->LoadData();
  EXPECT_EQ(train.CountRailCar(), 2);
  EXPECT_EQ(Turrets(), "H0 G0 - ");
  int lines = 0;
  for (const auto& entry : log->entries) lines += entry.text.find("JV_TurretsData") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
  hero->Upgrade();
  EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":1},{"turretType":1,"idPoint":1,"Level":0}]})")
      << "a turret purchase replaces the unreadable text";
  EXPECT_EQ(engine::Prefs::GetString("JV_TurretsData_Unreadable", "(none)"), "{not json") << "and keeps it aside";
}

// The store's row of the key as "kind storage-class hex-bytes", through a connection of its own.
std::string StoredRow(const engine::PrefsStore& store, const std::string& key) {
  return ::railwarden::testing::StoredPrefsRow(store.Path(), key);
}

// A turret list another tool stored in another form than a text reads as an empty text; a
// turret purchase must still keep what was stored, bytes and all, where its warning says.
TEST_F(UpgradeManagerTest, ATurretListStoredAsNoTextIsKeptAsideAsStoredByATurretPurchase) {
  struct Case {
    const char* name;
    const char* value;  // SQL
    std::string row;    // as StoredRow gives it
  };
  const Case cases[] = {
      {"blob", "x'00ff00'", "string blob 00FF00"},
      {"integer", "42", "string integer 3432"},
      {"null", "NULL", "string null "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    hero->SetLevel(0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.store->Path().c_str(), &db), SQLITE_OK);
    const std::string sql = fmt::format("INSERT INTO prefs VALUES('JV_TurretsData', 'string', {})", c.value);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(StoredRow(*prefs.store, "JV_TurretsData"), c.row);
    engine::ScopedLogCapture log;
    TrainController& train = NewTrain();
    manager->LoadData();
    EXPECT_EQ(Turrets(), "H0 G0 - ");
    hero->Upgrade();
    EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":1},{"turretType":1,"idPoint":1,"Level":0}]})");
    EXPECT_EQ(StoredRow(*prefs.store, "JV_TurretsData_Unreadable"), c.row);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "kept under \"JV_TurretsData_Unreadable\""));
    engine::Destroy(train.gameObject());
    Step();
  }
}

// Texts the game cannot read in full stay in their key through the saves of a run that bought
// no turret: a save of the fallback would replace the player's turrets with it.
TEST_F(UpgradeManagerTest, AListNotReadInFullIsNotOverwrittenBySavesWithoutATurretPurchase) {
  struct Case {
    const char* name;
    std::string text;
    std::string turrets;  // what the default cars ride with
  };
  const Case cases[] = {
      {"not json", "{not json", "H0 G0 - "},
      {"data not a list", R"({"data":{"turretType":0}})", "H0 G0 - "},
      {"one record unreadable",
       R"({"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":1,"Level":"top"}]})", "H2 - - "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    railCar->SetLevel(1);
    engine::Prefs::SetString("JV_TurretsData", c.text);
    engine::ScopedLogCapture log;
    for (int lobby = 0; lobby < 2; ++lobby) {
      TrainController& train = NewTrain();
      manager->LoadData();
      // The car bought in the first lobby adds its empty points after these.
      EXPECT_EQ(Turrets().substr(0, c.turrets.size()), c.turrets) << "lobby " << lobby;
      railCar->Upgrade();
      manager->SaveData();
      engine::Destroy(train.gameObject());
      Step();
    }
    EXPECT_EQ(Saved(), c.text);
    EXPECT_FALSE(engine::Prefs::HasKey("JV_TurretsData_Unreadable"));
    EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 2) << "the bought cars are saved all the same";
    int lines = 0;
    for (const auto& entry : log->entries) lines += entry.text.find("JV_TurretsData") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1) << "the same text is reported once a run";
  }
}

// The list starts with the default turrets and only grows: an empty one is no train the game
// saved, and riding no turret for ever would be the result.
TEST_F(UpgradeManagerTest, AnEmptyTurretListRidesTheDefaultTrainWithOneWarning) {
  for (const char* text : {"{}", R"({"data":[]})"}) {
    SCOPED_TRACE(text);
    engine::Prefs::SetString("JV_TurretsData", text);
    engine::ScopedLogCapture log;
    TrainController& train = NewTrain();
    manager->LoadData();
    EXPECT_EQ(Turrets(), "H0 G0 - ");
    ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "\"JV_TurretsData\": the turret list is empty"));
    manager->SaveData();
    EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":0},{"turretType":1,"idPoint":1,"Level":0}]})");
    engine::Destroy(train.gameObject());
    Step();
  }
  // Without default turrets an empty list is the train as designed.
  manager->SetDefaultTurret({});
  engine::Prefs::SetString("JV_TurretsData", R"({"data":[]})");
  engine::ScopedLogCapture log;
  NewTrain();
  manager->LoadData();
  EXPECT_EQ(Turrets(), "- - - ");
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

TEST_F(UpgradeManagerTest, UnknownMembersAreIgnoredAndUnreadableRecordsDroppedEachWithOneWarning) {
  const std::string text = R"({"version":3,"data":[{"turretType":0,"idPoint":0,"Level":1,"skin":"gold"},)"
                           R"({"turretType":1,"Level":0},{"turretType":1,"idPoint":1,"Level":0,"skin":"red"},7]})";
  engine::Prefs::SetString("JV_TurretsData", text);
  engine::ScopedLogCapture log;
  NewTrain();
  manager->LoadData();
  EXPECT_EQ(Turrets(), "H1 G0 - ");
  EXPECT_EQ(manager->CountTurrets(), 2);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 4);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "ignored the unknown member \"skin\" (2 times)"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "ignored the unknown member \"version\""));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "turret record 1 has no \"idPoint\"; dropped"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "turret record 3 is number, not an object; dropped"));
  gun->Upgrade();
  EXPECT_EQ(Saved(), R"({"data":[{"turretType":0,"idPoint":0,"Level":1},{"turretType":1,"idPoint":1,"Level":1}]})");
  EXPECT_EQ(engine::Prefs::GetString("JV_TurretsData_Unreadable", "(none)"), text);
}

TEST_F(UpgradeManagerTest, RecordsTheTrainCannotHoldAreSkippedAndKeptWhileTheOthersStand) {
  const std::string text = R"({"data":[{"turretType":0,"idPoint":7,"Level":0},{"turretType":1,"idPoint":1,"Level":1},)"
                           R"({"turretType":1,"idPoint":1,"Level":0},{"turretType":0,"idPoint":2,"Level":9},)"
                           R"({"turretType":1,"idPoint":0,"Level":0}]})";
  engine::Prefs::SetString("JV_TurretsData", text);
  engine::ScopedLogCapture log;
  NewTrain();
  manager->LoadData();
  EXPECT_EQ(Turrets(), "- G1 - ");
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "record 0"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "record 2"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "record 3"));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "record 4")) << "a gun on a hero point";
  manager->SaveData();
  EXPECT_EQ(Saved(), text) << "nothing of the save is lost";
}

TEST_F(UpgradeManagerTest, TurretCardWithNothingToBuildRefusesItsPurchase) {
  manager->SetDefaultTurret({{kHero, 0, 2}, {kHero, 2, 2}, {kGun, 1, 0}});
  NewTrain();
  manager->LoadData();
  EXPECT_FALSE(hero->CanFulfilPurchase()) << "both hero points hold top-level turrets";
  EXPECT_TRUE(gun->CanFulfilPurchase());
  EXPECT_TRUE(railCar->CanFulfilPurchase());
  railCar->Upgrade();
  EXPECT_FALSE(hero->CanFulfilPurchase()) << "a bought car of gun points brings no hero point";
  manager->SaveData();
  EXPECT_TRUE(hero->CanFulfilPurchase()) << "a manager that stopped listening refuses nothing";
}

TEST_F(UpgradeManagerTest, EmptyCarTemplateListsAreClearErrors) {
  manager->SetDefaultCars({});
  TrainController& train = NewTrain();
  EXPECT_THROW(manager->LoadData(), std::logic_error);
  EXPECT_EQ(train.CountRailCar(), 0);
  EXPECT_TRUE(hero->OnUpgrade.Empty()) << "nothing listens after a refused load";

  manager->SetDefaultCars({engine::TemplateRef("UmCarHero")});
  manager->SetRailCars({});
  manager->LoadData();
  EXPECT_FALSE(railCar->CanFulfilPurchase()) << "no car to buy";
  EXPECT_THROW(manager->CreateRailCar(0), std::logic_error);
}

TEST_F(UpgradeManagerTest, BoughtCarCountNoPurchasesReachIsCappedWithALogLine) {
  engine::Prefs::SetInt("JV_LevelTrain", 1'000'000);
  engine::ScopedLogCapture log;
  TrainController& train = NewTrain();
  manager->LoadData();
  EXPECT_EQ(train.CountRailCar(), 2 + 4) << "the rail-car card's maximum of 5 buys four cars";
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "JV_LevelTrain"));
}

TEST_F(UpgradeManagerTest, SaveBeforeAnyTrainWasBuiltLeavesTheSavedTrainAlone) {
  engine::Prefs::SetInt("JV_LevelTrain", 2);
  engine::Prefs::SetString("JV_TurretsData", R"({"data":[{"turretType":1,"idPoint":5,"Level":2}]})");
  manager->SaveData();
  EXPECT_EQ(engine::Prefs::GetInt("JV_LevelTrain", 0), 2);
  EXPECT_EQ(Saved(), R"({"data":[{"turretType":1,"idPoint":5,"Level":2}]})");
}

TEST_F(UpgradeManagerTest, BuyTurretNamesTheKindItRejects) {
  NewTrain();
  manager->LoadData();
  manager->BuyTurret(kGun);
  EXPECT_EQ(Turrets(), "H0 G1 - ");
  try {
    manager->BuyTurret(static_cast<TurretType>(5));
    FAIL() << "no error for kind 5";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("turretType"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace game
