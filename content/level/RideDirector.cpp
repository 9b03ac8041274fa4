// RideDirector: the demo ride loop and the "RideDemo" scene. Depends on the game layer, the
// level world and engine/core. Main thread only.
#include "content/level/RideDirector.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <limits>

#include "core/sound/SoundAsset.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/EnemyState.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "game/world/Location.h"
#include "game/world/LocationManager.h"
#include "game/world/RailCar.h"
#include "game/world/TrainController.h"

namespace content {
namespace {

constexpr int kTrailingCars = 2;
constexpr float kGunRange = 28.0f;
constexpr float kGunInterval = 0.12f;
constexpr int kShotsPerRocket = 8;
constexpr float kRestartDelay = 3.0f;

engine::GameObject& FreeOrNew(game::PoolGameObject& pool) {
  for (const auto& entry : pool.Objects()) {
    if (engine::GameObject* object = entry.Get(); object != nullptr && !object->ActiveSelf()) return *object;
  }
  return pool.CreateObject();
}

}  // namespace

void RideDirector::Awake() {
  _setting = engine::Resources::Load<game::GameSetting>("GameSetting");
  _wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  if (!_setting || !_wallet) throw std::logic_error("RideDirector: the GameSetting and PlayerData assets are missing");
  // Pooled at the scene root: world placement is then the local one, which keeps the
  // movement jobs cheap.
  _shotSound = engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundShot");
  _zombies.emplace(engine::TemplateRef("Zombie"), nullptr, 0);
  _bullets.emplace(engine::TemplateRef("Bullet"), nullptr, 0);
  _rockets.emplace(engine::TemplateRef("Rocket"), nullptr, 0);
  game::GameEvent::OnCompleteTrainLevel.Add(*this, &RideDirector::OnTrainComplete);
}

void RideDirector::OnDestroy() { game::GameEvent::OnCompleteTrainLevel.Remove(*this, &RideDirector::OnTrainComplete); }

void RideDirector::Start() {
  _wallet->LoadData();
  if (!_riding) StartRide();
  // Background music for the level, as the lobby will start it.
  if (auto music = engine::Resources::Load<vorn::SoundAsset>("Sounds/MusicLevel")) music->Play();
}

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

  auto& train = engine::InstantiateAs<game::TrainController>(engine::TemplateRef("Train"));
  train.SetSpline(location.CurrentSpline(), location.StartLevel(), location.EndLevel());
  train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarLead")));
  for (int i = 0; i < kTrailingCars; ++i) {
    train.AddRailCar(engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarTrailing")));
  }
  location.InitPlayer(train);
  _setting->SetCurrentPlayer(engine::Ref<game::TrainController>(&train));
  train.SetState(game::TrainState::Move);
  _train = engine::Ref<game::TrainController>(&train);
  _riding = true;
  _spawnTimer = _setting->DelaySpawnStartLevel();
  engine::Log::Info(fmt::format("Ride: riding location {} (rail {:.0f} to {:.0f}) from {:.1f} s",
                                manager->CurrentLevel() + 1, location.StartLevel(), location.EndLevel(),
                                engine::Time::CurrentTime()));
}

bool RideDirector::SpawnZombie() {
  game::TrainController* train = _train.Get();
  game::Location* location = _location.Get();
  if (train == nullptr || location == nullptr || !_zombies) return false;
  engine::GameObject& object = FreeOrNew(*_zombies);
  auto* enemy = object.GetComponent<game::Enemy>();
  if (enemy == nullptr) throw std::logic_error("RideDirector: the \"Zombie\" template has no Enemy on its root");
  enemy->SetTarget(false);
  enemy->SetCurrentState(game::EnemyState::StandUp);
  enemy->SetLevel(engine::Random::Range(1, 6));
  enemy->Move().SetTarget(&train->TargetRailCar());
  location->SpawnEnemy(*enemy);
  return object.ActiveSelf();
}

void RideDirector::Fire(const glm::vec3& from, const glm::vec3& direction, bool rocket) {
  engine::GameObject& object = (rocket ? *_rockets : *_bullets).GetFreeObject();
  object.transform().SetPosition(from);
  object.transform().SetRotation(engine::LookRotation(direction));
  auto* bullet = object.GetComponent<game::Bullet>();
  if (bullet == nullptr) throw std::logic_error("RideDirector: a bullet template has no Bullet on its root");
  bullet->Shot(direction);
}

void RideDirector::FireAtNearest() {
  game::TrainController* train = _train.Get();
  if (train == nullptr || train->CountRailCar() == 0) return;
  const glm::vec3 muzzle = train->TargetRailCar().Position() + glm::vec3(0.0f, 1.6f, 0.0f);
  const game::ITarget* nearest = nullptr;
  float best = kGunRange * kGunRange;
  for (const game::ITarget* target : game::GameEvent::Targets()) {
    if (!target->HaveLife()) continue;
    const glm::vec3 offset = target->WorldTransform() - muzzle;
    const float distance = glm::dot(offset, offset);
    if (distance < best) {
      best = distance;
      nearest = target;
    }
  }
  if (nearest == nullptr) return;
  const glm::vec3 direction = glm::normalize(nearest->WorldTransform() - muzzle);
  Fire(muzzle, direction, ++_shots % kShotsPerRocket == 0);
  if (_shotSound) _shotSound->Play();
}

void RideDirector::Update() {
  if (_restartTimer >= 0.0f) {
    _restartTimer -= engine::Time::DeltaTime();
    if (_restartTimer < 0.0f) EndRide();
    return;
  }
  if (!_riding) return;
  _spawnTimer -= engine::Time::DeltaTime();
  if (_spawnTimer <= 0.0f) {
    if (static_cast<int>(game::GameEvent::Targets().size()) < _setting->MaxZombie()) SpawnZombie();
    _spawnTimer = _setting->DelaySpawnZombie();
  }
  if (_gunEnabled) {
    _gunTimer -= engine::Time::DeltaTime();
    if (_gunTimer <= 0.0f) {
      FireAtNearest();
      _gunTimer = kGunInterval;
    }
  }
}

void RideDirector::LateUpdate() {
  engine::Camera* camera = _world.camera.Get();
  game::TrainController* train = _train.Get();
  if (camera == nullptr || train == nullptr || train->CountRailCar() == 0) return;
  engine::Transform& lead = train->TargetRailCar();
  engine::Transform* follow = train->PointFollowCamera();
  const glm::vec3 wanted = follow != nullptr ? follow->Position() : lead.Position() + glm::vec3(0.0f, 12.0f, -14.0f);
  engine::Transform& view = camera->transform();
  const float t = std::min(1.0f, engine::Time::DeltaTime() * 3.0f);
  view.SetPosition(view.Position() + (wanted - view.Position()) * t);
  const glm::vec3 look = lead.Position() + glm::vec3(0.0f, 0.0f, 6.0f) - view.Position();
  if (glm::dot(look, look) > 1e-6f) view.SetRotation(engine::LookRotation(look));
}

void RideDirector::OnTrainComplete() {
  engine::Log::Info(
      fmt::format("Ride: the train reached the end of the rail at {:.1f} s", engine::Time::CurrentTime()));
  _riding = false;
  _restartTimer = kRestartDelay;
}

void RideDirector::EndRide() {
  _restartTimer = -1;
  _wallet->SaveData();
  for (const auto& entry : _zombies->Objects()) {
    if (engine::GameObject* zombie = entry.Get()) zombie->SetActive(false);
  }
  if (game::TrainController* train = _train.Get()) engine::Destroy(train->gameObject());
  _train = nullptr;
  if (game::LocationManager* manager = _world.locationManager.Get())
    manager->SetCurrentLevel(manager->CurrentLevel() + 1);
  StartRide();
}

RideDirector& AddRideDirector(const LevelWorld& world) {
  engine::GameObject& director = engine::GameObject::Create("RideDirector");
  auto& component = director.AddComponent<RideDirector>();
  component.SetWorld(world);
  return component;
}

}  // namespace content
