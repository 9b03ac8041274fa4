// Turret: a turret on a rail car's turret point — takes a target from the TargetManager, turns
// its gun to it and fires from its current level's muzzles when aligned and reloaded; its level
// lives in its saved record (TurretData), shared with the upgrade manager's list.
// Depends on MonoCache, TurretLevel, TurretSettings, TurretData, TargetManager, ITarget.
// Main thread only.
//
// Placing a turret (what the upgrade manager does for every saved or bought turret):
//   auto& turret = engine::InstantiateAs<game::Turret>(templateOfKind);  // content's
//                                          // TurretTemplate(type) gives the template per kind
//   turret.SetData(record);   // the shared record; its Level picks the level (checked)
//   point.SetTurret(turret);  // parent under the point, at its origin, with its rotation
//   turret.Buy();             // only for a turret bought now: restarts the purchase effect
// Raising one: `if (turret.HaveUnlock()) turret.UnlockLevel();` — the record's Level grows and
// the turret pauses until its template's upgrade animation calls CompleteUpgrade.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"
#include "engine/core/Transform.h"
#include "game/combat/TurretData.h"
#include "game/combat/TurretLevel.h"
#include "game/combat/TurretType.h"
#include "game/flow/MonoCache.h"

namespace game {

class ITarget;
class TurretSettings;

class Turret : public MonoCache {
 public:
  // The message the upgrade animation's closing event sends to the turret's object.
  static constexpr std::string_view kCompleteUpgradeMessage = "CompleteUpgrade";
  // Largest angle, in degrees, between the gun and its target at which the reload runs.
  static constexpr float kAlignedAngle = 15.0f;
  // Fastest turn of the gun, in degrees per second.
  static constexpr float kTurnSpeed = 200.0f;

  // Raised when a level is unlocked (the template binds the upgrade animation to it).
  engine::SerialEvent<> OnUpgrade;

  Turret();

  // --- level and record ---
  // The current level index (the record's Level).
  [[nodiscard]] int Level() const { return _currentData->Level; }
  // Stores k in the record and shows exactly level k's model. A k outside [0, MaxLevel) is a
  // std::out_of_range naming "Level", and nothing changes.
  void SetLevel(int k);
  // Takes the shared record and its level (checked as SetLevel; a refused record is not kept).
  // A null record, or one of the other turret kind, is a std::invalid_argument.
  void SetData(std::shared_ptr<TurretData> data);
  // The turret's saved record (never null; a fresh record until SetData).
  [[nodiscard]] const std::shared_ptr<TurretData>& Data() const { return _currentData; }
  // True below the last level.
  [[nodiscard]] bool HaveUnlock() const;
  // At the last level nothing happens. Otherwise: raises OnUpgrade, pauses the turret,
  // restarts the upgrade effect and raises the level by one.
  void UnlockLevel();
  // Ends the upgrade pause (the upgrade animation's event).
  void CompleteUpgrade();
  // Restarts the purchase effect.
  void Buy();
  // Restarts the upgrade effect.
  void Upgrade();
  // True while no upgrade animation is pending.
  [[nodiscard]] bool HaveCompleteUpgrade() const { return _haveCompleteUpgrade; }

  // --- fighting ---
  // The held target's death: forgets it (the dying target clears its own held flag).
  void DeadTarget(ITarget& target);
  // Turns the gun towards the held target, at most kTurnSpeed degrees per second.
  void RotateGlobalGun();
  // Fires one bullet from the current level's next muzzle at the held target.
  void Shot();
  // The held target, or null.
  [[nodiscard]] ITarget* Target() const { return _target; }
  [[nodiscard]] bool HaveTarget() const { return _target != nullptr; }

  // --- properties ---
  [[nodiscard]] TurretType CurrentType() const { return _currentType; }
  [[nodiscard]] int MaxLevel() const { return static_cast<int>(_levels.size()); }
  [[nodiscard]] const std::shared_ptr<TurretSettings>& Settings() const { return _settings; }
  // Half-angle in degrees of the wedge in which the turret takes targets.
  [[nodiscard]] float AngleAttack() const { return _zoneAttack; }
  [[nodiscard]] const std::vector<TurretLevel>& Levels() const { return _levels; }
  // The gun part that turns (the turret's own transform when none was set).
  [[nodiscard]] engine::Transform& GlobalRotate() const;
  // Shots fired so far (it picks the muzzle).
  [[nodiscard]] std::uint64_t ShotCount() const { return _currentPointSpawnBullet; }
  [[nodiscard]] float CurrentDelay() const { return _currentDelay; }
  [[nodiscard]] engine::GameObject* ParticleBuy() const { return _particleBuy.Get(); }
  [[nodiscard]] engine::GameObject* ParticleUpgrade() const { return _particleUpgrade.Get(); }

  // --- designer data (template builders and tests) ---
  void SetGlobalRotate(engine::Transform* gun) { _globalRotate = engine::Ref<engine::Transform>(gun); }
  void SetSettings(std::shared_ptr<TurretSettings> settings) { _settings = std::move(settings); }
  void SetZoneAttack(float degrees) { _zoneAttack = degrees; }
  void SetParticleUpgrade(engine::GameObject* effect) { _particleUpgrade = engine::Ref<engine::GameObject>(effect); }
  void SetParticleBuy(engine::GameObject* effect) { _particleBuy = engine::Ref<engine::GameObject>(effect); }
  void SetCurrentType(TurretType type) { _currentType = type; }
  // Appends a level; one without muzzles or without a bullet pool is a std::invalid_argument.
  void AddLevel(TurretLevel level);

  // Handles the upgrade animation's event.
  bool OnMessage(std::string_view name, const engine::MessageArg& arg) override;

 protected:
  // Gives every level its own shot sound.
  void Awake() override;
  // Registers for the frame walk and ends any upgrade pause.
  void OnEnable() override;
  // Unregisters and lets the held target go (its held flag cleared), so others can take it.
  void OnDisable() override;
  // Search, turn, reload and fire.
  void GlobalUpdate() override;

 private:
  void ReleaseTarget();
  void ForgetTarget();
  [[nodiscard]] TurretLevel& CurrentLevel();

  engine::Ref<engine::Transform> _globalRotate;
  std::shared_ptr<TurretSettings> _settings;
  float _zoneAttack = 45.0f;
  engine::Ref<engine::GameObject> _particleUpgrade;
  engine::Ref<engine::GameObject> _particleBuy;
  TurretType _currentType = TurretType::HumanTurret;
  std::vector<TurretLevel> _levels;
  // Borrowed: a target announces its death (OnDead) before it goes, and the turret forgets it.
  ITarget* _target = nullptr;
  float _currentDelay = 0;
  std::uint64_t _currentPointSpawnBullet = 0;
  bool _haveCompleteUpgrade = true;
  std::shared_ptr<TurretData> _currentData;
};

}  // namespace game
