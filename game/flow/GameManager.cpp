// GameManager: the game flow's transitions, entry actions and lifecycle. Depends on the world,
// combat, economy and flow types, core/ux, core/sound, engine/nav, engine/services and fmt.
// Main thread only.
#include "game/flow/GameManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/sound/SoundAsset.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/AstarPath.h"
#include "engine/services/Services.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/PoolEnemy.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/flow/Tutorial.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/TrainController.h"

namespace game {

namespace {
// Runs the level loop as a state machine: storing a state publishes it, then runs one entry action
// that drives the other scene objects. Awake enters the lobby, StartGame the ride, the train's
// end-of-rail event the final fight, and the spawner's all-destroyed event or the timeout in
// Update the completion, from which CompleteGame leads back to the lobby. Two flags remember which
// event listeners are installed, so entries and teardown can repeat. Entry actions reach required
// collaborators through accessors that throw when one is unset, while pause, disable and the
// timeout test for null and carry on.
constexpr int kTargetFrameRate = 60;

// Because it does not return, the accessors below can dereference right after their check without
// a fallback path. For the upgrade manager the text reads "GameManager: no upgrade manager; set it
// before the manager is activated".
[[noreturn]] void Missing(const char* what) {
  throw std::logic_error(fmt::format("GameManager: no {}; set it before the manager is activated", what));
}
}  // namespace

void GameManager::SetLocationManager(LocationManager* manager) {
  _locationManager = engine::Ref<LocationManager>(manager);
}
void GameManager::SetEnemyManager(EnemyManager* manager) { _enemyManager = engine::Ref<EnemyManager>(manager); }
void GameManager::SetCameraController(CameraController* controller) {
  _cameraController = engine::Ref<CameraController>(controller);
}
void GameManager::SetUpgradeManager(UpgradeManager* manager) { _upgradeManager = engine::Ref<UpgradeManager>(manager); }
void GameManager::SetTutorial(Tutorial* tutorial) { _tutorial = engine::Ref<Tutorial>(tutorial); }

LocationManager& GameManager::Locations() const {
  if (!_locationManager) Missing("location manager");
  return *_locationManager;
}
EnemyManager& GameManager::Spawner() const {
  if (!_enemyManager) Missing("zombie spawner");
  return *_enemyManager;
}
UpgradeManager& GameManager::Upgrades() const {
  if (!_upgradeManager) Missing("upgrade manager");
  return *_upgradeManager;
}
PlayerData& GameManager::Wallet() const {
  if (!_playerData) Missing("wallet (PlayerData)");
  return *_playerData;
}
// Valid from SpawnPlayer in the lobby entry until CompleteGame clears the reference; a call in
// between levels throws.
TrainController& GameManager::Player() const {
  if (!_currentPlayer) Missing("train in play; the lobby makes it");
  return *_currentPlayer;
}

// Re-entrant: EnterBossFait and the event handlers call back into it, so each case returns
// straight after its action and reads no state afterwards.
void GameManager::SetCurrentState(GameState value) {
  _currentState = value;
  OnUpdateGameState.Invoke(value);
  // A listener may have changed the state again: the state now decides the action.
  switch (_currentState) {
    case GameState::Lobby:
      if (Wired()) EnterLobby();
      return;
    case GameState::Game:
      if (Wired()) EnterGame();
      return;
    case GameState::BossFait:
      if (Wired()) EnterBossFait();
      return;
    case GameState::LevelComplete:
      if (Wired()) EnterLevelComplete();
      return;
    case GameState::LevelFail:
      if (Wired()) EnterLevelFail();
      return;
  }
  // Reached when no case matched, since each case returns. The switch has no default, which lets a
  // compiler warn about an enumerator added without a case.
  throw std::out_of_range(fmt::format("{} is not a game state", static_cast<int>(_currentState)));
}

void GameManager::StartGame() {
  // A second press before the lobby window closes would start the level twice.
  if (_currentState != GameState::Lobby) return;
  SetCurrentState(GameState::Game);
}

void GameManager::CompleteGame() {
  // A second press before the complete window closes would skip a level.
  if (_currentState != GameState::LevelComplete) return;
  // The old train goes first because SpawnPlayer replaces the reference without destroying what it
  // pointed to.
  if (TrainController* train = _currentPlayer.Get()) engine::Destroy(train->gameObject());
  _currentPlayer = nullptr;
  // The counter must rise before the lobby is entered: that entry loads the next level and logs a
  // number derived from the counter.
  Locations().CompleteLevel();
  SetCurrentState(GameState::Lobby);
}

void GameManager::SpawnPlayer() {
  if (!_trainController) Missing("train template");
  auto& train = engine::InstantiateAs<TrainController>(_trainController);
  _currentPlayer = engine::Ref<TrainController>(&train);
  // Publishes the train through the shared tuning asset, so holders of that asset can find it
  // without knowing this manager.
  if (_gameSetting) _gameSetting->SetCurrentPlayer(_currentPlayer);
}

void GameManager::GameEventOnOnCompleteTrainLevel() { SetCurrentState(GameState::BossFait); }

// The listener is installed at the start of the final fight, so killing the last live zombie in
// the middle of the ride does not complete the level.
void GameManager::EnemyManagerOnOnDestroyAllEnemy() { SetCurrentState(GameState::LevelComplete); }

// The location and the train must both exist before the wiring below, which introduces them to
// each other and to the spawner, upgrades and cameras.
void GameManager::EnterLobby() {
  if (_settings) _settings->InitWindow();
  Location& location = Locations().LoadNextLevel();
  SpawnPlayer();
  TrainController& train = Player();
  train.SetState(TrainState::Idle);
  // Guards against a second add when the lobby is entered again without a completion in between;
  // one arrival would then start the final fight twice.
  if (!_listeningToTrain) {
    GameEvent::OnCompleteTrainLevel.Add(*this, &GameManager::GameEventOnOnCompleteTrainLevel);
    _listeningToTrain = true;
  }
  location.InitPlayer(train);
  train.SetSpline(location.CurrentSpline(), location.StartLevel(), location.EndLevel());
  // Until the level starts the train takes no steps and ignores the explosion event.
  train.SetEnabled(false);
  Spawner().SetLocation(&location);
  // Init hands over this lobby's new train before the saved upgrades are loaded.
  Upgrades().Init(train);
  Upgrades().LoadData();
  if (CameraController* cameras = _cameraController.Get()) cameras->InitPlayer(train);
  engine::Log::Info(fmt::format("Game: lobby of level {}", LocationManager::LevelAfter(Locations().CurrentLevel())));
  engine::Services::Analytics().GameplayStarted();
}

void GameManager::EnterGame() {
  const int level = LocationManager::LevelAfter(Locations().CurrentLevel());
  engine::Log::Info(fmt::format("Game: level {} started", level));
  engine::Services::Analytics().LevelStarted(level);
  // Rebuilds the navigation graph over the location loaded in the lobby, before StartSpawn sends
  // out zombies that need paths on it.
  if (engine::AstarPath* path = engine::AstarPath::Active()) path->Scan();
  TrainController& train = Player();
  // The spawner gets its target before it starts to spawn.
  Spawner().SetPlayer(train);
  train.SetState(TrainState::Move);
  // Undoes the disabling done in EnterLobby; the state is already Move when the train takes its
  // first step.
  train.SetEnabled(true);
  Spawner().StartSpawn();
  if (Tutorial* tutorial = _tutorial.Get()) tutorial->Init();
}

void GameManager::EnterBossFait() {
  engine::Log::Info(fmt::format("Game: the train reached the end of the rail; final fight with {} zombies",
                                Spawner().CurrentCountEnemy()));
  // Stopped first, so that no new zombies prolong the fight.
  Spawner().StopSpawn();
  ListenToSpawner();
  // Armed before the check below, because completing the level sets the timer back to -1 and a
  // later assignment would arm it again. A negative limit makes Update return at once, so the
  // fight has no time limit.
  _finalFightTimer = _finalFightLimit;
  // Only a zombie's disabling raises the spawner's all-destroyed event: with none alive now the
  // final fight would never end.
  if (_currentState == GameState::BossFait && Spawner().CurrentCountEnemy() <= 0)
    SetCurrentState(GameState::LevelComplete);
}

void GameManager::EnterLevelComplete() {
  _finalFightTimer = -1.0f;
  engine::Log::Info(fmt::format("Game: level {} complete; wallet {}",
                                LocationManager::LevelAfter(Locations().CurrentLevel()), Wallet().Money()));
  engine::Services::Analytics().LevelCompleted();
  // The money and the train this level leaves land together.
  engine::Prefs::Group([&] {
    Wallet().SaveData();
    Upgrades().SaveData();
  });
  StopListeningToSpawner();
  EnterLevelFail();
}

// Drops the train listener and nothing else. Completion and OnDisable both call it, and the flag
// turns the second call into a no-op.
void GameManager::EnterLevelFail() {
  if (!_listeningToTrain) return;
  GameEvent::OnCompleteTrainLevel.Remove(*this, &GameManager::GameEventOnOnCompleteTrainLevel);
  _listeningToTrain = false;
}

void GameManager::ListenToSpawner() {
  if (_listeningToSpawner) return;
  Spawner().OnDestroyAllEnemy.Add(*this, &GameManager::EnemyManagerOnOnDestroyAllEnemy);
  _listeningToSpawner = true;
}

void GameManager::StopListeningToSpawner() {
  if (!_listeningToSpawner) return;
  _listeningToSpawner = false;
  // Uses the nullable reference instead of Spawner(), which would throw during a teardown where
  // the spawner has already gone.
  if (EnemyManager* spawner = _enemyManager.Get())
    spawner->OnDestroyAllEnemy.Remove(*this, &GameManager::EnemyManagerOnOnDestroyAllEnemy);
}

void GameManager::Awake() {
  engine::Services::Application().SetTargetFrameRate(kTargetFrameRate);
  SetCurrentState(GameState::Lobby);
  engine::Services::Analytics().MainMenuLoaded();
}

void GameManager::OnEnable() {
  if (PlayerData* wallet = _playerData.get()) wallet->LoadData();
}

void GameManager::Start() {
  if (_assetFon) _assetFon->Play();
}

void GameManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  engine::Prefs::Group([&] {
    if (_playerData) _playerData->SaveData();
    for (const auto& card : _cards)
      if (card) card->SaveData();
    // Before a train was built there is no make-up of this run: the saved one stays.
    if (UpgradeManager* upgrades = _upgradeManager.Get(); upgrades && upgrades->Controller()) upgrades->SaveTrain();
    // The counter is written here directly under the location manager's own key.
    if (LocationManager* locations = _locationManager.Get())
      engine::Prefs::SetInt(LocationManager::kCurrentLevelKey, locations->CurrentLevel());
  });
}

void GameManager::Update() {
  if (_currentState != GameState::BossFait || _finalFightTimer < 0.0f) return;
  // Example: with 0.010 s left and a frame of 0.016 s the timer becomes -0.006 and the fight ends
  // in this frame; at exactly 0 it runs one frame more.
  _finalFightTimer -= engine::Time::DeltaTime();
  if (_finalFightTimer >= 0.0f) return;
  engine::Log::Info(fmt::format("Game: the final fight ends after {:.0f} s with {} zombies left", _finalFightLimit,
                                _enemyManager ? _enemyManager->CurrentCountEnemy() : 0));
  // The zombies left go back to the pool: otherwise they would fill the next ride's cap. The
  // count dropping to 0 completes the level as a last kill does.
  if (EnemyManager* spawner = _enemyManager.Get(); spawner && spawner->Pool()) {
    for (const auto& entry : spawner->Pool()->Enemies())
      if (Enemy* zombie = entry.Get(); zombie && zombie->gameObject().ActiveSelf())
        zombie->gameObject().SetActive(false);
  }
  // Still BossFait if there was no pool or no active zombie to switch off. If the last
  // deactivation already completed the level, this test keeps the completion from running twice.
  if (_currentState == GameState::BossFait) SetCurrentState(GameState::LevelComplete);
}

// The train event is static and outlives this object, so its listener has to be removed here.
void GameManager::OnDisable() {
  if (_playerData) _playerData->SaveData();
  if (UpgradeManager* upgrades = _upgradeManager.Get()) upgrades->SaveData();
  EnterLevelFail();
  StopListeningToSpawner();
}

}  // namespace game
