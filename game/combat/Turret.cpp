// Turret: target tracking, turning, reloading and firing, levels and the upgrade pause.
// Depends on TargetManager, TurretSettings, TurretLevel, Bullet, engine/math and engine/core
// Time. Main thread only.
#include "game/combat/Turret.h"

#include <fmt/format.h>

#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/combat/Bullet.h"
#include "game/combat/ITarget.h"
#include "game/combat/TargetManager.h"
#include "game/combat/TurretSettings.h"

namespace game {
namespace {

// Runs a turret frame by frame: it takes a target from the manager, drops it when it is out of
// range or dead, turns the gun, counts the reload down and fires through the current level.
// Holding a target has two sides, the held mark on the target and the OnDead listener here, and
// both must be undone when a live target is let go. Levels have to be added before SetLevel or
// SetData, which check the index against the list. The level index lives in the shared record, so
// a change shows wherever that record is held.
void Restart(engine::GameObject* effect) {
  if (effect == nullptr) return;
  // An effect still active from its last run must go inactive first, or switching it on would
  // change nothing.
  effect->SetActive(false);
  effect->SetActive(true);
}

}  // namespace

Turret::Turret() : _currentData(std::make_shared<TurretData>()) {}

void Turret::AddLevel(TurretLevel level) {
  if (level._pointSpawnBullet.empty())
    throw std::invalid_argument(
        fmt::format("Turret '{}': level {} has no muzzle; give every level at least one", Name(), _levels.size()));
  if (!level._poolBullet)
    throw std::invalid_argument(
        fmt::format("Turret '{}': level {} has no bullet pool; give every level one", Name(), _levels.size()));
  _levels.push_back(std::move(level));
}

void Turret::Awake() {
  for (TurretLevel& level : _levels) level.SetUp();
}

void Turret::OnEnable() {
  MonoCache::OnEnable();
  // A turret disabled in mid-upgrade could miss the animation's closing event and would then stay
  // paused.
  _haveCompleteUpgrade = true;
}

void Turret::OnDisable() {
  MonoCache::OnDisable();
  // A turret taken off its car must not keep its target marked as held, or no other turret
  // could ever take that zombie again.
  ReleaseTarget();
}

engine::Transform& Turret::GlobalRotate() const {
  engine::Transform* gun = _globalRotate.Get();
  return gun != nullptr ? *gun : const_cast<Turret*>(this)->transform();
}

void Turret::SetLevel(int k) {
  // Checked before the record is written; with no levels added, every k is refused.
  if (k < 0 || k >= MaxLevel())
    throw std::out_of_range(
        fmt::format("Level: {} is not a level of turret '{}', which has levels 0 to {}", k, Name(), MaxLevel() - 1));
  _currentData->Level = k;
  for (int i = 0; i < MaxLevel(); ++i) {
    if (i == k)
      _levels[static_cast<size_t>(i)].Enabled();
    else
      _levels[static_cast<size_t>(i)].Disabled();
  }
}

void Turret::SetData(std::shared_ptr<TurretData> data) {
  if (!data) throw std::invalid_argument("Turret::SetData: the record is null; pass the upgrade manager's record");
  // A record of the other kind would be saved from this turret and rebuilt as the wrong one.
  if (data->turretType != _currentType)
    throw std::invalid_argument(
        fmt::format("Turret '{}': a record of turret kind {} cannot stand on a turret of kind {}", Name(),
                    static_cast<int>(data->turretType), static_cast<int>(_currentType)));
  // SetLevel checks the same range, but only after the old record would have been replaced.
  if (data->Level < 0 || data->Level >= MaxLevel())
    throw std::out_of_range(
        fmt::format("Level: the saved level {} is not a level of turret '{}', which has levels 0 to {}", data->Level,
                    Name(), MaxLevel() - 1));
  _currentData = std::move(data);
  // The index is already in the record; this call is needed to switch the models to match it.
  SetLevel(_currentData->Level);
}

bool Turret::HaveUnlock() const { return Level() < MaxLevel() - 1; }

void Turret::UnlockLevel() {
  if (Level() >= MaxLevel() - 1) return;
  // Listeners run before the pause and the level change: going from level 0 to 1, they still read
  // 0.
  OnUpgrade.Invoke();
  _haveCompleteUpgrade = false;
  Restart(_particleUpgrade.Get());
  SetLevel(Level() + 1);
}

void Turret::CompleteUpgrade() { _haveCompleteUpgrade = true; }

void Turret::Buy() { Restart(_particleBuy.Get()); }

void Turret::Upgrade() { Restart(_particleUpgrade.Get()); }

bool Turret::OnMessage(std::string_view name, const engine::MessageArg& /*arg*/) {
  if (name != kCompleteUpgradeMessage) return false;
  CompleteUpgrade();
  return true;
}

void Turret::ForgetTarget() {
  if (_target == nullptr) return;
  // Leaves the held mark alone, which is why a live target has to go through ReleaseTarget.
  _target->OnDead().Remove(*this, &Turret::DeadTarget);
  _target = nullptr;
}

void Turret::ReleaseTarget() {
  if (_target == nullptr) return;
  // ForgetTarget clears _target, so the pointer is kept here for taking off the held mark.
  ITarget* target = _target;
  ForgetTarget();
  target->SetTarget(false);
}

// Runs while the target is raising OnDead, so that event must allow a listener to remove itself
// during the call.
void Turret::DeadTarget(ITarget& /*target*/) { ForgetTarget(); }

void Turret::GlobalUpdate() {
  // During the pause a held target stays held and the reload stands still; range is checked again
  // on the first update afterwards.
  if (!_haveCompleteUpgrade || !_settings) return;
  if (_target == nullptr) {
    TargetManager* manager = TargetManager::Instance();
    if (manager == nullptr) return;
    _target = manager->GetTarget(*this);
    if (_target == nullptr) return;
    _target->OnDead().Add(*this, &Turret::DeadTarget);
  }
  const glm::vec3 aim = _target->WorldTransform();
  const glm::vec3 position = transform().Position();
  // Uses the same range as the search but not the attack wedge, so a target once taken is followed
  // outside it.
  if (glm::distance(aim, position) > _settings->DistanceAttack() || !_target->HaveLife()) {
    ReleaseTarget();
    return;
  }
  RotateGlobalGun();
  glm::vec3 flat = aim - position;
  flat.y = 0.0f;
  // Measured after this frame's turn. While the gun is off target the remaining delay is kept, not
  // reset.
  if (engine::Angle(GlobalRotate().Forward(), flat) > kAlignedAngle) return;
  // The delay starts at 0, so the first aligned update fires. With SpeedReload 2 and DelayShot 1,
  // shots then come about every 0.5 seconds.
  _currentDelay -= engine::Time::SmoothDeltaTime() * _settings->SpeedReload();
  if (_currentDelay <= 0.0f) {
    Shot();
    _currentDelay = _settings->DelayShot();
  }
}

void Turret::RotateGlobalGun() {
  if (_target == nullptr) return;
  engine::Transform& gun = GlobalRotate();
  const glm::vec3 aim = _target->WorldTransform();
  const glm::vec3 from = gun.Position();
  const glm::vec3 direction{aim.x - from.x, 0.0f, aim.z - from.z};
  const glm::quat goal = engine::LookRotation(direction);
  // A frame of 0.02 seconds allows 4 degrees, so a still target 90 degrees off comes within
  // kAlignedAngle after 19 frames.
  gun.SetRotation(engine::RotateTowards(gun.Rotation(), goal, kTurnSpeed * engine::Time::SmoothDeltaTime()));
}

TurretLevel& Turret::CurrentLevel() {
  // The record is shared and its Level can be changed without SetLevel, so the index is checked at
  // each use.
  if (Level() < 0 || Level() >= MaxLevel())
    throw std::out_of_range(fmt::format("Level: turret '{}' stands at level {} of {}", Name(), Level(), MaxLevel()));
  return _levels[static_cast<size_t>(Level())];
}

void Turret::Shot() {
  if (_target == nullptr) return;
  TurretLevel& level = CurrentLevel();
  level.PlaySound();
  const auto& muzzles = level.PointsSpawnBullet();
  if (muzzles.empty())
    throw std::logic_error(fmt::format("Turret '{}': level {} has no muzzle to fire from", Name(), Level()));
  // The count runs on across level changes and the remainder keeps it in range: count 7 with 3
  // muzzles picks muzzle 1.
  engine::Transform* muzzle = muzzles[_currentPointSpawnBullet % muzzles.size()].Get();
  ++_currentPointSpawnBullet;
  if (muzzle == nullptr)
    throw std::logic_error(fmt::format("Turret '{}': a muzzle of level {} was destroyed", Name(), Level()));
  const glm::vec3 from = muzzle->Position();
  const glm::vec3 v = _target->WorldTransform() - from;
  const float length = glm::length(v);
  // A target practically at the muzzle gives a zero direction instead of a division by zero.
  const glm::vec3 n = length > 0.00001f ? v / length : glm::vec3(0.0f);
  const float s = _settings ? _settings->Spread() : 0.0f;
  const float rx = engine::Random::Range(-s, s);
  const float rz = engine::Random::Range(-s, s);
  // Taken after the muzzle checks, so a shot that throws there uses up no bullet from the pool.
  Bullet& bullet = level.GetBullet();
  bullet.transform().SetPosition(from);
  bullet.transform().SetRotation(engine::LookRotation(n));
  // Spread alters the flight direction alone; the bullet's rotation still points straight at the
  // target.
  bullet.Shot(n + glm::vec3(rx, 0.0f, rz));
}

}  // namespace game
