// GameManager: the level scene's state machine — lobby, ride, final fight, completion. Each
// state is stored, published to the HUD, the cameras and code listeners, then its entry action
// drives the location, the train, the spawner, the upgrades, the cameras, the tutorial, saving
// and analytics. It also loads and saves the wallet and starts the music. Depends on the world,
// combat, economy and flow types, core/ux and core/sound, engine/services. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"
#include "engine/core/Templates.h"
#include "game/flow/GameState.h"

namespace vorn {
class SoundAsset;
class VOrnDefaultUxSettings;
}  // namespace vorn

namespace game {

class CameraController;
class CardUpgrade;
class EnemyManager;
class GameSetting;
class LocationManager;
class PlayerData;
class TrainController;
class Tutorial;
class UpgradeManager;

// A manager without a location manager only stores and publishes states (tests and tools that
// follow the state without a level); with one, every collaborator the entry actions need must be
// set, and a missing one is a std::logic_error naming it. Cameras, tutorial, music and the
// default-UX settings are optional.
class GameManager : public engine::Behaviour {
 public:
  // Raised on every assignment of the state, also an unchanged one, with the new value; the
  // scene binds the cameras' and the HUD's UpdateGameState.
  engine::SerialEvent<GameState> OnUpdateGameState;

  // The current state.
  [[nodiscard]] GameState CurrentState() const { return _currentState; }
  // Stores the value, raises OnUpdateGameState with it (listeners read the new state from
  // CurrentState), then runs the entry action of the state current after the raise. A value
  // outside the enumeration is stored and published, then rejected with std::out_of_range.
  void SetCurrentState(GameState value);

  // The start button: the ride begins; ignored outside the lobby.
  void StartGame();
  // The continue button: the train goes, the level counter rises, the next lobby is entered;
  // ignored outside LevelComplete.
  void CompleteGame();
  // Builds the train from its template and makes it the current one here and in the tuning.
  void SpawnPlayer();
  // The train now in play (made at each lobby entry), or null.
  [[nodiscard]] TrainController* CurrentPlayer() const { return _currentPlayer.Get(); }

  // The lead car reached the end of the rail: the final fight.
  void GameEventOnOnCompleteTrainLevel();
  // The last zombie is gone: the level is complete.
  void EnemyManagerOnOnDestroyAllEnemy();

  // --- designer data (scene builders and tests); set them before the object is activated ---
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }
  void SetPlayerData(std::shared_ptr<PlayerData> wallet) { _playerData = std::move(wallet); }
  void SetLocationManager(LocationManager* manager);
  void SetEnemyManager(EnemyManager* manager);
  void SetCameraController(CameraController* controller);
  void SetUpgradeManager(UpgradeManager* manager);
  void SetTutorial(Tutorial* tutorial);
  void SetAssetFon(std::shared_ptr<vorn::SoundAsset> music) { _assetFon = std::move(music); }
  void SetTrainController(engine::TemplateRef train) { _trainController = std::move(train); }
  void SetSettings(std::shared_ptr<vorn::VOrnDefaultUxSettings> settings) { _settings = std::move(settings); }
  // Longest final fight in seconds: zombies that no turret can reach must not hold the level
  // open for ever. At the limit the zombies left go back to the pool and the level completes.
  // Negative: no limit.
  void SetFinalFightLimit(float seconds) { _finalFightLimit = seconds; }
  // The upgrade cards whose levels a pause saves with the rest of the progress.
  void SetCards(std::vector<std::shared_ptr<CardUpgrade>> cards) { _cards = std::move(cards); }

 protected:
  // Target frame rate 60, the first lobby, then the main-menu report.
  void Awake() override;
  // Loads the wallet (after the first lobby entry).
  void OnEnable() override;
  // Plays the background music.
  void Start() override;
  // A pause saves the money, the card levels, the train and the level counter in one group, so a
  // process killed while paused restarts consistent; a resume does nothing.
  void OnApplicationPause(bool paused) override;
  // Saves the money and the train and stops listening.
  void OnDisable() override;
  // Ends a final fight that outlasts its limit.
  void Update() override;

 private:
  void EnterLobby();
  void EnterGame();
  void EnterBossFait();
  void EnterLevelComplete();
  void EnterLevelFail();
  void ListenToSpawner();
  void StopListeningToSpawner();
  [[nodiscard]] bool Wired() const { return static_cast<bool>(_locationManager); }
  [[nodiscard]] LocationManager& Locations() const;
  [[nodiscard]] EnemyManager& Spawner() const;
  [[nodiscard]] UpgradeManager& Upgrades() const;
  [[nodiscard]] PlayerData& Wallet() const;
  [[nodiscard]] TrainController& Player() const;

  std::shared_ptr<GameSetting> _gameSetting;
  std::shared_ptr<PlayerData> _playerData;
  engine::Ref<LocationManager> _locationManager;
  engine::Ref<EnemyManager> _enemyManager;
  engine::Ref<CameraController> _cameraController;
  engine::Ref<UpgradeManager> _upgradeManager;
  engine::Ref<Tutorial> _tutorial;
  std::shared_ptr<vorn::SoundAsset> _assetFon;
  engine::TemplateRef _trainController;
  std::shared_ptr<vorn::VOrnDefaultUxSettings> _settings;
  std::vector<std::shared_ptr<CardUpgrade>> _cards;
  engine::Ref<TrainController> _currentPlayer;
  GameState _currentState = GameState::Lobby;
  // Which of the two event listeners are installed, so a removal never takes another's.
  bool _listeningToTrain = false;
  bool _listeningToSpawner = false;
  float _finalFightLimit = 12.0f;
  // Seconds left of the final fight; negative outside one.
  float _finalFightTimer = -1.0f;
};

}  // namespace game
