// JobSystem: moves every moving object of a level in five parallel transform jobs per frame —
// zombies walking and turning along their paths, bullets flying, coins jumping out and
// shrinking away, dollar icons flying to the money counter — and advances the coins' and
// icons' progress, which drives their state machines. Membership comes from the game's event
// hubs. Depends on engine/jobs, the hubs and the moving objects' classes. Main thread only;
// the job bodies run on the engine's workers and are completed within the call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/jobs/TransformAccess.h"
#include "engine/jobs/TransformAccessArray.h"
#include "game/flow/MonoCache.h"

namespace game {

class Bullet;
class DollarObject;
class Enemy;
class GameSetting;
class MoneyObject;

// Steps each zombie towards its next path point and turns it to face that point.
struct JobMove {
  const glm::vec3* pointsPath = nullptr;
  const std::uint8_t* reachedEndOfPath = nullptr;
  const float* speedMove = nullptr;
  void Execute(int index, engine::TransformAccess& transform) const;
};

// Moves each bullet along its direction by one shared speed.
struct JobMoveBullet {
  const glm::vec3* Direction = nullptr;
  float Speed = 0;
  void Execute(int index, engine::TransformAccess& transform) const;
};

// Closes the fraction targetProgress of each coin's way to its landing point, then lifts it.
struct JobJumpMoney {
  const glm::vec3* targetPosition = nullptr;
  const float* targetProgress = nullptr;
  const float* targetY = nullptr;
  void Execute(int index, engine::TransformAccess& transform) const;
};

// Shrinks each coin from scale 1 to 0 as its progress goes from 0 to 1.
struct JobMoneyMove {
  const float* progress = nullptr;
  void Execute(int index, engine::TransformAccess& transform) const;
};

// Closes the fraction progress of each icon's way to the money counter.
struct JobMoveDollar {
  const float* progress = nullptr;
  glm::vec3 targetPosition{0.0f};
  void Execute(int index, engine::TransformAccess& transform) const;
};

class JobSystem : public MonoCache {
 public:
  // The five kinds of moving objects, in the order the batches run.
  enum class Kind { Enemy, Bullet, Money, MoneyMove, Dollar };

  // The tuning asset (the shipped "GameSetting" when none is set by Awake).
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }
  // The HUD point the dollar icons fly to.
  void SetTargetMoveDollar(engine::Transform* target) { _targetMoveDollar = engine::Ref<engine::Transform>(target); }

  // Current zombie speed in units per second (also the zombie animators' "SpeedMove").
  [[nodiscard]] float BoostSpeed() const { return _boostSpeed; }
  // Objects registered in a kind's lists.
  [[nodiscard]] int Count(Kind kind) const;
  // Entries of the kind's transform array, 0 while it is not created.
  [[nodiscard]] int ArrayLength(Kind kind) const;
  // Jobs scheduled by the last frame's batches (kinds with no member schedule none).
  [[nodiscard]] int JobsLastFrame() const { return _jobsLastFrame; }

  // Registration listeners, subscribed while enabled.
  void EventSystemOnOnSpawnEnemy(Enemy& enemy);
  void EventSystemOnOnDestroyEnemy(Enemy& enemy);
  void EventManagerOnOnSpawnBullet(Bullet& bullet);
  void EventManagerOnOnDestroyBullet(Bullet& bullet);
  void GameEventOnOnSpawnMoney(MoneyObject& money);
  void GameEventOnOnStartMoneyMovePlayer(MoneyObject& money);
  void GameEventOnOnDestroyMoney(MoneyObject& money);
  void GameEventOnOnSpawnDollar(DollarObject& dollar);
  void GameEventOnOnDestroyDollar(DollarObject& dollar);
  void GameEventOnOnUpdateProgressLevel(float progress);

  // The five batches, in the order GlobalUpdate runs them.
  void UpdateMoveJob();
  void UpdateMoveBullet();
  void UpdateMoneyMoneyJob();
  void UpdateMoveMoney();
  void UpdatePositionDollar();

 protected:
  void Awake() override;
  // Registers, resets the zombie speed, rebuilds the arrays from the lists, subscribes.
  void OnEnable() override;
  // Unregisters, unsubscribes and disposes the arrays; the lists keep their members.
  void OnDisable() override;
  void GlobalUpdate() override;

 private:
  // One kind's object list, its index-aligned transform list and the array built from it.
  struct Members {
    std::vector<engine::Ref<engine::Component>> objects;
    std::vector<engine::Ref<engine::Transform>> transforms;
    engine::TransformAccessArray array;
  };
  // A membership change noticed while a batch runs; applied once that batch's job completed,
  // so no object is moved with the inputs of another.
  struct PendingChange {
    Kind kind;
    bool add;
    engine::Ref<engine::Component> object;
  };

  [[nodiscard]] Members& Of(Kind kind) { return _members[static_cast<int>(kind)]; }
  [[nodiscard]] const Members& Of(Kind kind) const { return _members[static_cast<int>(kind)]; }
  class BatchScope;
  // Members of the kind a batch would run over; 0 when it has none or no array.
  [[nodiscard]] size_t BatchSize(Kind kind) const;
  // Fills the inputs member by member (membership changes wait until the job is done), then
  // runs the job made by makeJob over the kind's array and completes it.
  template <class T, class Fill, class MakeJob>
  void RunBatch(Kind kind, Fill fill, MakeJob makeJob);
  void Change(Kind kind, engine::Component& object, bool add);
  void Apply(Kind kind, engine::Component& object, bool add);
  static void Rebuild(Members& members);
  void ApplyPending();
  void Subscribe(bool on);

  std::shared_ptr<GameSetting> _gameSetting;
  engine::Ref<engine::Transform> _targetMoveDollar;
  float _boostSpeed = 0;
  Members _members[5];
  bool _inBatch = false;
  std::vector<PendingChange> _pending;
  int _jobsLastFrame = 0;
};

}  // namespace game
