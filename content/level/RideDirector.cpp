// RideDirector: the demo ride loop. Depends on the game layer, the level world and engine/core.
// Main thread only.
#include "content/level/RideDirector.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/sound/SoundAsset.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/PoolEnemy.h"
#include "game/economy/PlayerData.h"
#include "game/economy/UpgradeManager.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"

namespace content {

// Runs the demo as a repeating cycle of rides, driven by one event from the train, one from the
// spawner and two countdowns. StartRide builds a ride, OnTrainComplete opens the final fight or
// skips it, CompleteLevel saves and arms the restart delay, and EndRide clears up and calls
// StartRide again. A negative timer is idle, and CompleteLevel idles the fight timer before it
// arms the restart one, so the two don't run together. The managers are looked up in the world on
// each use, so SetWorld must come before the first ride.
void RideDirector::Awake() {
  _setting = engine::Resources::Load<game::GameSetting>("GameSetting");
  _wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  if (!_setting || !_wallet) throw std::logic_error("RideDirector: the GameSetting and PlayerData assets are missing");
  // Pooled at the scene root: world placement is then the local one, which keeps the
  // movement jobs cheap.
  _bullets.emplace(engine::TemplateRef("Bullet"), nullptr, 0);
  _rockets.emplace(engine::TemplateRef("Rocket"), nullptr, 0);
  // Paired with the Remove in OnDestroy; without it the event would keep a handler to a destroyed
  // director.
  game::GameEvent::OnCompleteTrainLevel.Add(*this, &RideDirector::OnTrainComplete);
}

void RideDirector::OnDestroy() {
  game::GameEvent::OnCompleteTrainLevel.Remove(*this, &RideDirector::OnTrainComplete);
  StopListeningToSpawner();
}

void RideDirector::Start() {
  _wallet->LoadData();
  // StartRide is public, so a ride may already be under way by the first frame; a second call
  // would add another train.
  if (!_riding) StartRide();
  // Background music for the level, as the lobby will start it.
  if (auto music = engine::Resources::Load<vorn::SoundAsset>("Sounds/MusicLevel")) music->Play();
}

game::GameManager& RideDirector::Manager() const {
  game::GameManager* manager = _world.gameManager.Get();
  if (manager == nullptr) throw std::logic_error("RideDirector: no game manager; build the level world first");
  return *manager;
}

game::UpgradeManager& RideDirector::Upgrades() const {
  game::UpgradeManager* upgrades = _world.upgradeManager.Get();
  if (upgrades == nullptr) throw std::logic_error("RideDirector: no upgrade manager; build the level world first");
  return *upgrades;
}

game::EnemyManager& RideDirector::Spawner() const {
  game::EnemyManager* spawner = _world.enemyManager.Get();
  if (spawner == nullptr) throw std::logic_error("RideDirector: no zombie spawner; build the level world first");
  return *spawner;
}

// Only builds: the previous train and zombies must already be cleared away, which EndRide does
// before calling this.
void RideDirector::StartRide() {
  game::LocationManager* manager = _world.locationManager.Get();
  if (manager == nullptr) throw std::logic_error("RideDirector: no location manager; build the level world first");
  // The default UX's settings and exit windows are made anew for every level, as at a lobby
  // entry, so the back key and the settings work during the ride.
  if (auto ux =
          engine::Resources::Load<vorn::VOrnDefaultUxSettings>(std::string(vorn::VOrnDefaultUxSettings::kResourceName)))
    ux->InitWindow();
  game::Location& location = manager->LoadNextLevel();
  _location = engine::Ref<game::Location>(&location);

  // The lobby entry: the train on the start of the rail, the spawner given the location, the
  // cameras pointed at the train.
  auto& train = engine::InstantiateAs<game::TrainController>(engine::TemplateRef("Train"));
  train.SetSpline(location.CurrentSpline(), location.StartLevel(), location.EndLevel());
  location.InitPlayer(train);
  _setting->SetCurrentPlayer(engine::Ref<game::TrainController>(&train));
  _train = engine::Ref<game::TrainController>(&train);
  Spawner().SetLocation(&location);
  // The saved cars and turrets (or the designer's default train), as the lobby will build them.
  Upgrades().Init(train);
  // Needs the train handed over by Init just above, since the saved cars and turrets are built
  // onto it.
  Upgrades().LoadData();
  if (game::CameraController* cameras = _world.cameraController.Get()) cameras->InitPlayer(train);
  // Lobby and Game are both published within this one call, so listeners see each change although
  // no frame passes between them.
  Manager().SetCurrentState(game::GameState::Lobby);

  // The level start, at once: the spawner's zombies walk to the lead car, the train rides.
  Manager().SetCurrentState(game::GameState::Game);
  Spawner().SetPlayer(train);
  train.SetState(game::TrainState::Move);
  Spawner().StartSpawn();
  // Set last, so an exception thrown by an earlier step leaves the flag false.
  _riding = true;
  engine::Log::Info(fmt::format("Ride: riding location {} (rail {:.0f} to {:.0f}) from {:.1f} s",
                                game::LocationManager::LevelAfter(manager->CurrentLevel()), location.StartLevel(),
                                location.EndLevel(), engine::Time::CurrentTime()));
}

// Needs Awake to have run, as that creates both pools. The direction sets the facing and is passed
// to Shot as given, without being normalised here.
void RideDirector::Fire(const glm::vec3& from, const glm::vec3& direction, bool rocket) {
  engine::GameObject& object = (rocket ? *_rockets : *_bullets).GetFreeObject();
  object.transform().SetPosition(from);
  object.transform().SetRotation(engine::LookRotation(direction));
  auto* bullet = object.GetComponent<game::Bullet>();
  if (bullet == nullptr) throw std::logic_error("RideDirector: a bullet template has no Bullet on its root");
  bullet->Shot(direction);
}

void RideDirector::Update() {
  if (_finalFightTimer >= 0.0f) {
    _finalFightTimer -= engine::Time::DeltaTime();
    // Zero still counts as running: with steps of 0.5 s, the 12 s limit reaches 0 on the 24th
    // frame and completes the level on the 25th.
    if (_finalFightTimer < 0.0f) {
      engine::Log::Info(fmt::format("Ride: the final fight ends after {:.0f} s with {} zombies left", kFinalFightLimit,
                                    Spawner().CurrentCountEnemy()));
      CompleteLevel();
    }
    // The restart delay that CompleteLevel may just have armed therefore starts counting on the
    // next frame.
    return;
  }
  if (_restartTimer >= 0.0f) {
    _restartTimer -= engine::Time::DeltaTime();
    if (_restartTimer < 0.0f) EndRide();
  }
}

void RideDirector::OnTrainComplete() {
  engine::Log::Info(
      fmt::format("Ride: the train reached the end of the rail at {:.1f} s", engine::Time::CurrentTime()));
  _riding = false;
  Manager().SetCurrentState(game::GameState::BossFait);
  Spawner().StopSpawn();
  // Checked after spawning stops; with nobody left to fight, the level completes without
  // subscribing or starting the timer.
  if (Spawner().CurrentCountEnemy() <= 0) {
    CompleteLevel();
    return;
  }
  Spawner().OnDestroyAllEnemy.Add(*this, &RideDirector::OnNoZombieLeft);
  _listeningToSpawner = true;
  _finalFightTimer = kFinalFightLimit;
}

// Runs inside the spawner's event while CompleteLevel removes this very handler, so the event has
// to allow removal during its own call.
void RideDirector::OnNoZombieLeft() { CompleteLevel(); }

void RideDirector::StopListeningToSpawner() {
  if (!_listeningToSpawner) return;
  _listeningToSpawner = false;
  // Reads the reference directly instead of through Spawner(), which throws: OnDestroy comes here
  // too, when the spawner may already be gone.
  if (game::EnemyManager* spawner = _world.enemyManager.Get())
    spawner->OnDestroyAllEnemy.Remove(*this, &RideDirector::OnNoZombieLeft);
}

void RideDirector::CompleteLevel() {
  // Unsubscribing first keeps a later zombie death from completing the same level twice, for
  // instance after a time-out.
  StopListeningToSpawner();
  _finalFightTimer = -1;
  Manager().SetCurrentState(game::GameState::LevelComplete);
  _wallet->SaveData();
  Upgrades().SaveData();
  _restartTimer = kRestartDelay;
}

void RideDirector::EndRide() {
  _restartTimer = -1;
  // Saved again to catch wallet changes made during the restart delay.
  _wallet->SaveData();
  if (game::PoolEnemy* pool = Spawner().Pool()) {
    for (const auto& entry : pool->Enemies()) {
      // Zombies that outlived the final fight are switched off, not destroyed, because they belong
      // to the pool.
      if (game::Enemy* zombie = entry.Get()) zombie->gameObject().SetActive(false);
    }
  }
  if (game::TrainController* train = _train.Get()) engine::Destroy(train->gameObject());
  _train = nullptr;
  // Must precede StartRide, whose LoadNextLevel then picks the following location.
  if (game::LocationManager* manager = _world.locationManager.Get()) manager->CompleteLevel();
  StartRide();
}

RideDirector& AddRideDirector(const LevelWorld& world) {
  engine::GameObject& director = engine::GameObject::Create("RideDirector");
  auto& component = director.AddComponent<RideDirector>();
  // The world arrives after AddComponent, so Awake must not use it; Start and later calls may.
  component.SetWorld(world);
  return component;
}

}  // namespace content
