// Tests of the game flow: the transition table driven by the start and continue buttons, the end
// of the rail and the spawner's all-destroyed event; each entry action's side effects on the
// location, the train, the spawner, the upgrades, saving and analytics; the first lobby running
// before the wallet loads; the final fight with no zombie alive; the pause saving the progress;
// a disable after the spawner is gone.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/nav/AstarPath.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"
#include "engine/spline/Spline.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/TurretSaveData.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/flow/Tutorial.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/PointLevel.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// A location whose rail runs 100 m along z, with the ride from 10 m to 90 m.
void RegisterFlowLocation(const std::string& name) {
  // The factory runs after this function has returned, so it captures the name by value.
  engine::Templates::Register(name, [name]() -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name);
    auto& location = root.AddComponent<Location>();
    engine::GameObject& railObject = engine::GameObject::Create("Rail");
    railObject.transform().SetParent(&root.transform(), false);
    auto& rail = railObject.AddComponent<engine::Spline>();
    // All coordinates given to the nodes lie on the z axis, which keeps the rail straight.
    rail.AddNode({0, 0, 0}, {0, 0, 10});
    rail.AddNode({0, 0, 100}, {0, 0, 110});
    location.SetSpline(&rail);
    // Builds a marker object under the rail and sets its place as a distance along the spline.
    // Parenting it there keeps the whole location under the one root that the template returns.
    const auto marker = [&](const char* markerName, float distance) -> PointLevel& {
      engine::GameObject& object = engine::GameObject::Create(markerName);
      object.transform().SetParent(&railObject.transform(), false);
      auto& point = object.AddComponent<PointLevel>();
      point.SetSpline(&rail);
      point.SetCurrentProgress(distance);
      return point;
    };
    location.SetPointStartLevel(&marker("Start", 10.0f));
    location.SetPointEndLevel(&marker("End", 90.0f));
    return root;
  });
}

// The constructor prepares only stores, services and templates. The scene waits for Build, so a
// test can first set saved values, wallet money or the state hook and see how the first lobby
// reacts to them.
class GameFlowTest : public engine::testing::TestWorld {
 protected:
  GameFlowTest() : prefs("game-flow") {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    RegisterFlowLocation("FlowLocationA");
    RegisterFlowLocation("FlowLocationB");
    engine::Templates::Register("FlowCar", []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("FlowCar");
      root.AddComponent<RailCar>().SetOffsetZ(-4.5f);
      return root;
    });
    engine::Templates::Register("FlowTrain", []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("FlowTrain");
      root.AddComponent<TrainController>();
      return root;
    });
    // The raw pointer is taken before ownership moves to Services; it stays usable only while that
    // fake remains installed.
    auto analyticsService = std::make_unique<engine::FakeAnalytics>();
    analytics = analyticsService.get();
    engine::Services::SetAnalytics(std::move(analyticsService));
    auto applicationService = std::make_unique<engine::FakeApplication>();
    application = applicationService.get();
    engine::Services::SetApplication(std::move(applicationService));
    card = std::make_shared<CardUpgrade>();
    card->SetName("FlowCard");
    // The card is filled from code instead of an asset, so its fields are read before OnLoaded is
    // called by hand. The maximum of 5 leaves room for the level 3 that the pause test sets.
    card->ReadFields({{"startCost", 10}, {"multipleCost", 10}, {"maxLevel", 5}});
    card->OnLoaded();
  }
  ~GameFlowTest() override {
    // The manager saves when the world tears it down, so the world goes before the store.
    world.reset();
    // The hubs are reset only after the world is gone, so components can still unsubscribe from
    // them while they are torn down.
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // Builds the scene and activates the manager, which enters the first lobby.
  void Build() {
    auto& astar = engine::GameObject::Create("Pathfinding").AddComponent<engine::AstarPath>();
    astar.AddGridGraph();
    locations = &engine::GameObject::Create("Locations").AddComponent<LocationManager>();
    // Level 0 uses the first location and level 1 the second, which lets a test tell by name that
    // the location was replaced.
    locations->SetGameLevels({engine::TemplateRef("FlowLocationA"), engine::TemplateRef("FlowLocationB")});
    spawner = &engine::GameObject::Create("Spawner").AddComponent<EnemyManager>();
    engine::GameObject& upgradesObject = engine::GameObject::Create("Upgrades");
    // The object stays inactive while it is configured, so activation finds the car lists already
    // set. The manager's object below follows the same pattern.
    upgradesObject.SetActive(false);
    upgrades = &upgradesObject.AddComponent<UpgradeManager>();
    upgrades->SetDefaultCars({engine::TemplateRef("FlowCar")});
    upgrades->SetRailCars({engine::TemplateRef("FlowCar")});
    upgradesObject.SetActive(true);
    tutorial = &engine::GameObject::Create("Tutorial").AddComponent<Tutorial>();
    engine::GameObject& object = engine::GameObject::Create("GameManager");
    object.SetActive(false);
    manager = &object.AddComponent<GameManager>();
    // These references have to be in place before the object is activated, since activation enters
    // the first lobby, which places a train on the location and has the upgrade manager build its
    // cars.
    manager->SetGameSetting(setting);
    manager->SetPlayerData(wallet);
    manager->SetLocationManager(locations);
    manager->SetEnemyManager(spawner);
    manager->SetUpgradeManager(upgrades);
    manager->SetTutorial(tutorial);
    manager->SetTrainController(engine::TemplateRef("FlowTrain"));
    manager->SetCards({card});
    // Activation below runs the first lobby before it returns, so a listener added after it would
    // miss that state.
    manager->OnUpdateGameState.AddListener([this](GameState state) {
      states.push_back(state);
      // Calling an empty std::function throws, and most tests leave the hook unset.
      if (onState) onState(state);
    });
    object.SetActive(true);
  }

  // Asks the manager on each call, so it follows the train when continuing replaces it. It needs a
  // current player: before Build there is no manager to ask.
  [[nodiscard]] TrainController& Train() const { return *manager->CurrentPlayer(); }

  // Being a member, the store outlives the destructor's body, so the save made while the world is
  // torn down still has somewhere to go.
  engine::testing::TempPrefs prefs;
  std::shared_ptr<GameSetting> setting = std::make_shared<GameSetting>();
  std::shared_ptr<PlayerData> wallet = std::make_shared<PlayerData>();
  std::shared_ptr<CardUpgrade> card;
  // This pointer and the raw ones below own nothing: the fakes belong to Services and the
  // components to the world. They dangle once their object is destroyed.
  engine::FakeAnalytics* analytics = nullptr;
  engine::FakeApplication* application = nullptr;
  LocationManager* locations = nullptr;
  EnemyManager* spawner = nullptr;
  UpgradeManager* upgrades = nullptr;
  Tutorial* tutorial = nullptr;
  GameManager* manager = nullptr;
  std::vector<GameState> states;
  // Called by the state listener Build installs before the first lobby.
  std::function<void(GameState)> onState;
};

// --- the first lobby ---

TEST_F(GameFlowTest, FirstLobbyPutsAnIdleDisabledTrainOnTheLocationsStretchOfRail) {
  Build();
  EXPECT_EQ(manager->CurrentState(), GameState::Lobby);
  ASSERT_NE(locations->CurrentLocation(), nullptr);
  Location& location = *locations->CurrentLocation();
  ASSERT_NE(manager->CurrentPlayer(), nullptr);
  TrainController& train = Train();
  EXPECT_EQ(train.CurrentState(), TrainState::Idle);
  // Besides being idle, the component itself is switched off; StartGame both enables it and sets
  // it moving.
  EXPECT_FALSE(train.Enabled());
  EXPECT_EQ(train.Spline(), location.CurrentSpline());
  EXPECT_FLOAT_EQ(train.StartProgress(), 10.0f);
  EXPECT_FLOAT_EQ(train.EndProgress(), 90.0f);
  // The link is checked from both sides: the location knows the train, and so does the shared
  // settings object.
  EXPECT_EQ(location.CurrentPlayer(), &train);
  EXPECT_EQ(setting->CurrentPlayer().Get(), &train);
  // The upgrade manager built the designer's default car on it.
  EXPECT_EQ(train.CountRailCar(), 1);
  EXPECT_EQ(upgrades->Controller(), &train);
  EXPECT_EQ(application->targetFrameRate, 60);
  // The lobby's own report comes first, the main menu's after the whole lobby entry.
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"GameplayStarted()", "MainMenuLoaded()"}));
}

TEST_F(GameFlowTest, FirstLobbyRunsBeforeTheWalletLoadsAndTheLoadedMoneyFollowsWithItsEvent) {
  // The saved amount (750) and the one in memory (5) differ on purpose, so each record shows
  // whether the load had happened yet.
  engine::Prefs::SetInt(PlayerData::MoneyKey, 750);
  wallet->SetMoney(5);
  std::vector<std::string> seen;
  onState = [&](GameState state) {
    seen.push_back(fmt::format("state {} money {}", static_cast<int>(state), wallet->Money()));
  };
  // The listener is added after SetMoney(5), so that change is not recorded. The number of reports
  // dates the event: 2 means that both the lobby's and the main menu's reports had already been
  // made.
  wallet->OnUpdateMoney.Add([&](std::int32_t money) {
    seen.push_back(fmt::format("money event {} after {} reports", money, analytics->calls.size()));
  });
  Build();
  EXPECT_EQ(seen, (std::vector<std::string>{"state 0 money 5", "money event 750 after 2 reports"}));
  EXPECT_EQ(wallet->Money(), 750);
}

// --- the transition table ---

enum class FlowEvent { Start, ZombieAlive, LastZombieGone, RailEnd, Continue };

// One row of the transition table: the events to send in order and the state and level they must
// lead to. The name becomes part of the test's name, so it has to be unique and made of letters
// and digits.
struct FlowCase {
  const char* name;
  std::vector<FlowEvent> steps;
  GameState expected;
  // The level counter afterwards.
  int level;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class GameFlowTableTest : public GameFlowTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(GameFlowTableTest, EventsLeadToTheState) {
  Build();
  for (FlowEvent step : GetParam().steps) {
    switch (step) {
      case FlowEvent::Start:
        manager->StartGame();
        break;
      case FlowEvent::ZombieAlive:
        // Adds to the count instead of setting it, so repeated steps stand for several zombies.
        spawner->SetCurrentCountEnemy(spawner->CurrentCountEnemy() + 1);
        break;
      case FlowEvent::LastZombieGone:
        // Dropping the count to zero is how the test produces the all-destroyed event; no zombie
        // object is created.
        spawner->SetCurrentCountEnemy(0);
        break;
      case FlowEvent::RailEnd:
        // The end of the rail is raised through the hub, so no case has to ride the train for the
        // full distance.
        GameEvent::CompleteTrainLevel();
        break;
      case FlowEvent::Continue:
        // This is the continue button's action: it leaves a completed level and is ignored in
        // other states, such as during the ride.
        manager->CompleteGame();
        break;
    }
  }
  EXPECT_EQ(manager->CurrentState(), GetParam().expected);
  // The counter moves only when a continue is accepted, so a completed level still shows its own
  // index.
  EXPECT_EQ(locations->CurrentLevel(), GetParam().level);
}

// An event counts only in a state that expects it. In the last case, Start, RailEnd and Continue
// reach the lobby of level 1; Start rides, ZombieAlive makes the count 1, RailEnd therefore stops
// at BossFait, and the count falling to 0 completes the level while the counter stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Flow, GameFlowTableTest,
    ::testing::Values(
        FlowCase{"StartButtonRides", {FlowEvent::Start}, GameState::Game, 0},
        FlowCase{"LastZombieDuringTheRideDoesNotEndTheLevel",
                 {FlowEvent::Start, FlowEvent::ZombieAlive, FlowEvent::LastZombieGone},
                 GameState::Game,
                 0},
        FlowCase{"RailEndWithAZombieAliveIsTheFinalFight",
                 {FlowEvent::Start, FlowEvent::ZombieAlive, FlowEvent::RailEnd},
                 GameState::BossFait,
                 0},
        FlowCase{"LastZombieOfTheFinalFightCompletesTheLevel",
                 {FlowEvent::Start, FlowEvent::ZombieAlive, FlowEvent::RailEnd, FlowEvent::LastZombieGone},
                 GameState::LevelComplete,
                 0},
        FlowCase{"RailEndWithNoZombieAliveCompletesTheLevelAtOnce",
                 {FlowEvent::Start, FlowEvent::RailEnd},
                 GameState::LevelComplete,
                 0},
        FlowCase{"CompletedLevelIgnoresLaterRailEndsAndZombieCounts",
                 {FlowEvent::Start, FlowEvent::RailEnd, FlowEvent::ZombieAlive, FlowEvent::RailEnd,
                  FlowEvent::LastZombieGone},
                 GameState::LevelComplete,
                 0},
        FlowCase{"ContinueButtonEntersTheNextLevelsLobby",
                 {FlowEvent::Start, FlowEvent::RailEnd, FlowEvent::Continue},
                 GameState::Lobby,
                 1},
        FlowCase{"ContinueDuringTheRideIsIgnored", {FlowEvent::Start, FlowEvent::Continue}, GameState::Game, 0},
        FlowCase{"SecondContinuePressDoesNotSkipALevel",
                 {FlowEvent::Start, FlowEvent::RailEnd, FlowEvent::Continue, FlowEvent::Continue},
                 GameState::Lobby,
                 1},
        FlowCase{"StartDuringTheFinalFightIsIgnored",
                 {FlowEvent::Start, FlowEvent::ZombieAlive, FlowEvent::RailEnd, FlowEvent::Start},
                 GameState::BossFait,
                 0},
        FlowCase{"NextLevelRidesAndEndsAgain",
                 {FlowEvent::Start, FlowEvent::RailEnd, FlowEvent::Continue, FlowEvent::Start, FlowEvent::ZombieAlive,
                  FlowEvent::RailEnd, FlowEvent::LastZombieGone},
                 GameState::LevelComplete,
                 1}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// --- entry actions ---

TEST_F(GameFlowTest, StartRidesTheTrainReportsTheOneBasedLevelOnceAndStartsTheTutorial) {
  // The saved level has to be written before Build, which reads it. Index 2 is past the two listed
  // locations, yet the report says 3: it is the counter plus one, not a position in the list.
  engine::Prefs::SetInt(LocationManager::kCurrentLevelKey, 2);
  Build();
  // Discards the reports of the first lobby, so the list below holds only what starting produces.
  analytics->calls.clear();
  manager->StartGame();
  // The second press comes during the ride and must add neither a second level report nor a second
  // tutorial step.
  manager->StartGame();
  EXPECT_EQ(Train().CurrentState(), TrainState::Move);
  EXPECT_TRUE(Train().Enabled());
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LevelStarted(3)", "TutorialStepStarted(1)"}));
}

TEST_F(GameFlowTest, CompletionListenerRunsBeforeTheMoneyAndTheTrainAreSaved) {
  Build();
  manager->StartGame();
  wallet->AddMoney(40);
  std::vector<bool> savedDuringListener;
  // Looks into the store from inside the state change. Both keys must still be missing here and
  // present once CompleteTrainLevel returns, which fixes the order: listeners first, saving
  // second.
  manager->OnUpdateGameState.AddListener([&](GameState state) {
    if (state == GameState::LevelComplete) {
      savedDuringListener.push_back(engine::Prefs::HasKey(PlayerData::MoneyKey));
      savedDuringListener.push_back(engine::Prefs::HasKey(UpgradeManager::LevelTrainKey));
    }
  });
  analytics->calls.clear();
  GameEvent::CompleteTrainLevel();
  EXPECT_EQ(savedDuringListener, (std::vector<bool>{false, false}));
  // The default of -1 tells a missing key from a saved amount. Nothing was stored beforehand, so
  // the wallet began at DefaultMoney.
  EXPECT_EQ(engine::Prefs::GetInt(PlayerData::MoneyKey, -1), PlayerData::DefaultMoney + 40);
  EXPECT_TRUE(engine::Prefs::HasKey(UpgradeManager::LevelTrainKey));
  EXPECT_TRUE(engine::Prefs::HasKey(TurretSaveData::kPrefsKey));
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LevelCompleted()"}));
  // Even with no zombie alive the final fight is entered and published before the level completes,
  // so listeners see both states within one call.
  EXPECT_EQ(states,
            (std::vector<GameState>{GameState::Lobby, GameState::Game, GameState::BossFait, GameState::LevelComplete}));
}

TEST_F(GameFlowTest, ContinueReplacesTheTrainAndTheLocationAndSavesTheNextLevel) {
  Build();
  manager->StartGame();
  GameEvent::CompleteTrainLevel();
  // These references turn false once their object is destroyed, so they can be tested afterwards,
  // where a raw pointer would dangle.
  engine::Ref<TrainController> oldTrain(&Train());
  engine::Ref<Location> oldLocation(locations->CurrentLocation());
  analytics->calls.clear();
  manager->CompleteGame();
  // Gives the old objects a frame to be destroyed before the references are checked.
  Step();
  EXPECT_FALSE(oldTrain);
  EXPECT_FALSE(oldLocation);
  ASSERT_NE(manager->CurrentPlayer(), nullptr);
  EXPECT_EQ(Train().CurrentState(), TrainState::Idle);
  // A search limited to position 0 tests for a prefix, so a suffix added to the instance's name
  // does not matter.
  EXPECT_EQ(locations->CurrentLocation()->gameObject().Name().rfind("FlowLocationB", 0), 0u);
  EXPECT_EQ(engine::Prefs::GetInt(LocationManager::kCurrentLevelKey, -1), 1);
  // The main menu's report belongs to the first lobby alone and is not repeated here.
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"GameplayStarted()"}));
  analytics->calls.clear();
  manager->StartGame();
  EXPECT_EQ(analytics->calls, (std::vector<std::string>{"LevelStarted(2)", "TutorialStepStarted(1)"}));
}

TEST_F(GameFlowTest, FinalFightThatOutlastsItsLimitCompletesTheLevel) {
  Build();
  manager->SetFinalFightLimit(2.0f);
  manager->StartGame();
  // One living zombie keeps the end of the rail from completing the level at once, which leaves
  // the time limit as the only way out.
  spawner->SetCurrentCountEnemy(1);
  GameEvent::CompleteTrainLevel();
  // At about 1/60 s a step, 110 steps are some 1.8 s; the 20 that follow bring the total to about
  // 2.2 s, past the limit.
  Step(110);
  EXPECT_EQ(manager->CurrentState(), GameState::BossFait) << "1.8 s of a 2 s limit";
  Step(20);
  EXPECT_EQ(manager->CurrentState(), GameState::LevelComplete);
  EXPECT_EQ(engine::Prefs::GetInt(PlayerData::MoneyKey, -1), wallet->Money()) << "completed as by the last zombie";
  // The next final fight gets the whole limit again.
  manager->CompleteGame();
  manager->StartGame();
  GameEvent::CompleteTrainLevel();
  // Had the timer kept its earlier value, these 110 steps would end the fight. No new count is set
  // either: the zombie from the first fight still holds this one open.
  Step(110);
  EXPECT_EQ(manager->CurrentState(), GameState::BossFait);
}

// --- lifecycle ---

TEST_F(GameFlowTest, PauseSavesMoneyCardLevelsTrainAndLevelTogetherAndResumeSavesNothing) {
  Build();
  manager->StartGame();
  wallet->AddMoney(25);
  card->SetLevel(3);
  upgrades->SetLevelTrain(0);
  locations->SetCurrentLevel(4);
  // Clears whatever the steps above may have stored, so each key found later was written by the
  // pause.
  engine::Prefs::DeleteAll();
  world->SetApplicationPause(true);
  // Read back through a second store on the same file: what the pause committed.
  engine::PrefsStore reread(prefs.dir);
  EXPECT_EQ(reread.GetInt(PlayerData::MoneyKey, -1), PlayerData::DefaultMoney + 25);
  EXPECT_EQ(reread.GetInt(card->LevelKey(), -1), 3);
  EXPECT_EQ(reread.GetInt(UpgradeManager::LevelTrainKey, -1), 0);
  EXPECT_TRUE(reread.HasKey(TurretSaveData::kPrefsKey));
  EXPECT_EQ(reread.GetInt(LocationManager::kCurrentLevelKey, -1), 4);

  world->SetApplicationPause(false);
  // The store is emptied and the wallet changed after the first resume, so a save made by the
  // second one would show up as a money key.
  engine::Prefs::DeleteAll();
  wallet->AddMoney(1);
  world->SetApplicationPause(false);
  EXPECT_FALSE(engine::Prefs::HasKey(PlayerData::MoneyKey));
}

TEST_F(GameFlowTest, DisableAfterTheSpawnerIsGoneStillSavesTheWalletAndTheTrain) {
  Build();
  manager->StartGame();
  GameEvent::CompleteTrainLevel();
  manager->CompleteGame();
  manager->StartGame();
  // A living zombie holds the flow in the final fight, so the manager is disabled in the state
  // that depends on the spawner.
  spawner->SetCurrentCountEnemy(1);
  GameEvent::CompleteTrainLevel();
  ASSERT_EQ(manager->CurrentState(), GameState::BossFait);
  // From the next step on, the fixture's spawner pointer must not be used.
  engine::Destroy(spawner->gameObject());
  Step();
  // Level completion has already saved these keys once; clearing them leaves only what the disable
  // writes.
  engine::Prefs::DeleteAll();
  wallet->AddMoney(7);
  manager->gameObject().SetActive(false);
  EXPECT_EQ(engine::Prefs::GetInt(PlayerData::MoneyKey, -1), PlayerData::DefaultMoney + 7);
  EXPECT_TRUE(engine::Prefs::HasKey(UpgradeManager::LevelTrainKey));
  // Unsubscribed from the end of the rail: a later event leaves the state alone.
  GameEvent::CompleteTrainLevel();
  EXPECT_EQ(manager->CurrentState(), GameState::BossFait);
}

// A manager given no references still stores and publishes its state. BossFait does not turn into
// LevelComplete here, and no train is created, so the current player is null.
TEST_F(GameFlowTest, ManagerWithoutALocationManagerOnlyPublishes) {
  auto& bare = engine::GameObject::Create("Bare").AddComponent<GameManager>();
  bare.SetCurrentState(GameState::Game);
  bare.SetCurrentState(GameState::BossFait);
  EXPECT_EQ(bare.CurrentState(), GameState::BossFait);
  EXPECT_EQ(bare.CurrentPlayer(), nullptr);
}

}  // namespace
}  // namespace game
