// JobSystem: membership, the per-frame input copies and the five transform jobs. Depends on
// engine/jobs, engine/math, the hubs and the moving objects' classes. Main thread only; the
// Execute bodies run on the engine's workers.
#include "game/flow/JobSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/jobs/TransformJob.h"
#include "engine/math/Quaternion.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyMove.h"
#include "game/economy/DollarObject.h"
#include "game/economy/MoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"

namespace game {
namespace {

// Moves zombies, bullets, coins and dollar icons in bulk. Spawn and destroy events keep a member
// list per kind; in each frame a batch per non-empty kind copies its members' inputs into plain
// arrays on the main thread, then runs one transform job that reads them by index on the workers.
// Object list, transform list and native array share one order, so an index means the same object
// in all of them. Membership changes raised during a batch are queued until it ends, and a batch
// completes before the next one starts.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Does not clamp t: values outside 0 to 1 would overshoot, so the jobs pass it through Clamp01
// first.
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

// Queues membership changes for the duration of one batch and applies them when it ends, also
// when a state setter or the job throws.
class JobSystem::BatchScope {
 public:
  // From here until the destructor runs, Change queues instead of touching the lists.
  explicit BatchScope(JobSystem& system) : _system(system) { _system._inBatch = true; }
  // Also clears the batch flag; without that, later changes would stay queued for good.
  ~BatchScope() { _system.ApplyPending(); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;

 private:
  JobSystem& _system;
};

namespace {}  // namespace

// Takes one step towards the next path point and turns to face it. speedMove is already this
// frame's distance, not a speed per second.
void JobMove::Execute(int index, engine::TransformAccess& transform) const {
  const glm::vec3 position = transform.Position();
  const glm::vec3 offset = pointsPath[index] - position;
  const float length = glm::length(offset);
  // At the target the offset has no direction, and dividing by its length would yield NaN; the
  // zero vector stands for "no direction".
  const glm::vec3 dir = length > 0.00001f ? offset / length : glm::vec3(0.0f);
  // Arrival stops the step but not the turn, because the turn limit below uses the unmasked
  // speedMove.
  const float step = speedMove[index] * (reachedEndOfPath[index] != 0 ? 0.0f : 1.0f);
  transform.SetPosition(position + dir * step);
  // Without a direction there is nothing to face, so the rotation stays as it is.
  if (glm::dot(dir, dir) < 1e-10f) return;
  const glm::quat target = engine::LookRotation(dir, glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::quat current = transform.Rotation();
  const float angle = engine::Angle(current, target);
  // Turning is tied to the distance covered. With a speedMove of 0.06 the limit is 21.6 degrees,
  // so a 90 degree turn gets the fraction 0.24 in this frame; with 0 the rotation does not change.
  const float maxDegrees = speedMove[index] * 360.0f;
  // An angle of 0 is handled apart because it would be the divisor; min keeps the turn from going
  // past the target.
  transform.SetRotation(angle == 0.0f ? target
                                      : engine::SlerpUnclamped(current, target, std::min(1.0f, maxDegrees / angle)));
}

// Speed arrives multiplied by the frame time: 100 units per second at 0.02 s moves a bullet 2
// units along a unit direction.
void JobMoveBullet::Execute(int index, engine::TransformAccess& transform) const {
  transform.SetPosition(transform.Position() + Direction[index] * Speed);
}

// Blends from the coin's present position, not from a stored start, so progress is the share of
// the remaining way covered in this frame. The jump height is added after the blend and is part of
// the next frame's starting position.
void JobJumpMoney::Execute(int index, engine::TransformAccess& transform) const {
  glm::vec3 position = Lerp(transform.Position(), targetPosition[index], Clamp01(targetProgress[index]));
  position.y += targetY[index];
  transform.SetPosition(position);
}

// Sets an absolute scale and ignores the one before: progress 0.25 gives 0.75, and anything from 1
// upwards gives 0 instead of a negative scale.
void JobMoneyMove::Execute(int index, engine::TransformAccess& transform) const {
  transform.SetLocalScale(Lerp(glm::vec3(1.0f), glm::vec3(0.0f), Clamp01(progress[index])));
}

// Covers a share of the remaining way, so the flight speeds up with progress. An icon 10 units
// away has 8 left after progress 0.2, then 4.8 after progress 0.4.
void JobMoveDollar::Execute(int index, engine::TransformAccess& transform) const {
  transform.SetPosition(Lerp(transform.Position(), targetPosition, Clamp01(progress[index])));
}

// An asset assigned beforehand wins over the resource. Failing here matters because OnEnable and
// the updates dereference the setting without a check.
void JobSystem::Awake() {
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
  if (!_gameSetting) throw std::logic_error("JobSystem: no GameSetting asset; ship assets/resources/GameSetting.json");
}

// Counts listed members, also while the component is disabled and their array is disposed.
int JobSystem::Count(Kind kind) const { return static_cast<int>(Of(kind).objects.size()); }

int JobSystem::ArrayLength(Kind kind) const {
  const Members& members = Of(kind);
  return members.array.IsCreated() ? members.array.Length() : 0;
}

void JobSystem::OnEnable() {
  MonoCache::OnEnable();
  // The speed for level progress 0 applies until the first progress event arrives.
  _boostSpeed = _gameSetting->MinSpeedMoveZombie();
  // The lists outlive a disable while their arrays do not: rebuild them, so a batch never runs
  // over a disposed array and enable, disable, enable keeps moving the members.
  for (Members& members : _members) {
    if (!members.transforms.empty()) Rebuild(members);
  }
  Subscribe(true);
}

void JobSystem::OnDisable() {
  MonoCache::OnDisable();
  Subscribe(false);
  for (Members& members : _members) {
    // A kind that has had no members may have no array to dispose.
    if (members.array.IsCreated()) members.array.Dispose();
  }
}

// Both branches must name the same events: one added but not removed would keep calling this
// object after it is disabled.
void JobSystem::Subscribe(bool on) {
  if (on) {
    EventManager::OnSpawnEnemy.Add(*this, &JobSystem::EventSystemOnOnSpawnEnemy);
    EventManager::OnDestroyEnemy.Add(*this, &JobSystem::EventSystemOnOnDestroyEnemy);
    EventManager::OnSpawnBullet.Add(*this, &JobSystem::EventManagerOnOnSpawnBullet);
    EventManager::OnDestroyBullet.Add(*this, &JobSystem::EventManagerOnOnDestroyBullet);
    GameEvent::OnSpawnMoney.Add(*this, &JobSystem::GameEventOnOnSpawnMoney);
    GameEvent::OnStartMoneyMovePlayer.Add(*this, &JobSystem::GameEventOnOnStartMoneyMovePlayer);
    GameEvent::OnDestroyMoney.Add(*this, &JobSystem::GameEventOnOnDestroyMoney);
    GameEvent::OnSpawnDollar.Add(*this, &JobSystem::GameEventOnOnSpawnDollar);
    GameEvent::OnDestroyDollar.Add(*this, &JobSystem::GameEventOnOnDestroyDollar);
    GameEvent::OnUpdateProgressLevel.Add(*this, &JobSystem::GameEventOnOnUpdateProgressLevel);
  } else {
    EventManager::OnSpawnEnemy.Remove(*this, &JobSystem::EventSystemOnOnSpawnEnemy);
    EventManager::OnDestroyEnemy.Remove(*this, &JobSystem::EventSystemOnOnDestroyEnemy);
    EventManager::OnSpawnBullet.Remove(*this, &JobSystem::EventManagerOnOnSpawnBullet);
    EventManager::OnDestroyBullet.Remove(*this, &JobSystem::EventManagerOnOnDestroyBullet);
    GameEvent::OnSpawnMoney.Remove(*this, &JobSystem::GameEventOnOnSpawnMoney);
    GameEvent::OnStartMoneyMovePlayer.Remove(*this, &JobSystem::GameEventOnOnStartMoneyMovePlayer);
    GameEvent::OnDestroyMoney.Remove(*this, &JobSystem::GameEventOnOnDestroyMoney);
    GameEvent::OnSpawnDollar.Remove(*this, &JobSystem::GameEventOnOnSpawnDollar);
    GameEvent::OnDestroyDollar.Remove(*this, &JobSystem::GameEventOnOnDestroyDollar);
    GameEvent::OnUpdateProgressLevel.Remove(*this, &JobSystem::GameEventOnOnUpdateProgressLevel);
  }
}

void JobSystem::EventSystemOnOnSpawnEnemy(Enemy& enemy) { Change(Kind::Enemy, enemy, true); }
void JobSystem::EventSystemOnOnDestroyEnemy(Enemy& enemy) { Change(Kind::Enemy, enemy, false); }
void JobSystem::EventManagerOnOnSpawnBullet(Bullet& bullet) { Change(Kind::Bullet, bullet, true); }
void JobSystem::EventManagerOnOnDestroyBullet(Bullet& bullet) { Change(Kind::Bullet, bullet, false); }
void JobSystem::GameEventOnOnSpawnMoney(MoneyObject& money) { Change(Kind::Money, money, true); }
// The coin passes from the jump batch to the shrink batch. The queue keeps this order when the
// event is raised during a batch.
void JobSystem::GameEventOnOnStartMoneyMovePlayer(MoneyObject& money) {
  Change(Kind::Money, money, false);
  Change(Kind::MoneyMove, money, true);
}
void JobSystem::GameEventOnOnDestroyMoney(MoneyObject& money) { Change(Kind::MoneyMove, money, false); }
void JobSystem::GameEventOnOnSpawnDollar(DollarObject& dollar) { Change(Kind::Dollar, dollar, true); }
void JobSystem::GameEventOnOnDestroyDollar(DollarObject& dollar) { Change(Kind::Dollar, dollar, false); }

// Example: with a minimum of 1, a maximum of 3 and progress 0.5 the speed is 2. Zombies pick it up
// at the next UpdateMoveJob.
void JobSystem::GameEventOnOnUpdateProgressLevel(float progress) {
  const float min = _gameSetting->MinSpeedMoveZombie();
  _boostSpeed = min + (_gameSetting->MaxSpeedMoveZombie() - min) * Clamp01(progress);
}

// Editing the lists during a batch would shift the indexes that the fill loop and the input arrays
// rely on.
void JobSystem::Change(Kind kind, engine::Component& object, bool add) {
  if (_inBatch) {
    _pending.push_back({kind, add, engine::Ref<engine::Component>(&object)});
    return;
  }
  Apply(kind, object, add);
}

void JobSystem::Apply(Kind kind, engine::Component& object, bool add) {
  Members& members = Of(kind);
  engine::Transform& transform = object.transform();
  // Matches by transform identity. The extra test that the entry is alive keeps a destroyed member
  // from matching a new transform at the same address.
  const auto found =
      std::find_if(members.transforms.begin(), members.transforms.end(),
                   [&](const engine::Ref<engine::Transform>& entry) { return entry.Raw() == &transform && entry; });
  const bool present = found != members.transforms.end();
  // An object is listed at most once, and only listed objects are removed: a transform listed
  // twice would make the scheduler refuse the whole batch.
  if (add == present) return;
  // The array mirrors the old lists, so it is released before they change; Rebuild makes its
  // successor.
  if (members.array.IsCreated()) members.array.Dispose();
  if (add) {
    members.transforms.emplace_back(&transform);
    members.objects.emplace_back(&object);
  } else {
    // Objects are erased first because the offset is computed from the iterator, which erasing
    // from the transforms invalidates.
    members.objects.erase(members.objects.begin() + (found - members.transforms.begin()));
    members.transforms.erase(found);
  }
  Rebuild(members);
}

// Makes a new array from the lists; callers have disposed of the old one. The cleanup walks
// backwards, so an erase does not move entries still to be visited.
void JobSystem::Rebuild(Members& members) {
  // Members destroyed without their remove event (a scene torn down around them) are dropped
  // here, so the array and the object list stay index-aligned.
  for (size_t i = members.objects.size(); i-- > 0;) {
    if (!members.objects[i] || !members.transforms[i]) {
      members.objects.erase(members.objects.begin() + static_cast<std::ptrdiff_t>(i));
      members.transforms.erase(members.transforms.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  std::vector<engine::Transform*> transforms;
  transforms.reserve(members.transforms.size());
  for (const auto& entry : members.transforms) transforms.push_back(entry.Get());
  members.array = engine::TransformAccessArray(transforms);
}

void JobSystem::ApplyPending() {
  // Cleared before applying, so that a change raised from here on takes effect directly.
  _inBatch = false;
  std::vector<PendingChange> pending;
  // Swapping leaves the member queue empty and the loop on a local copy that new changes cannot
  // alter. Order is kept: an object added and then removed within one batch ends up unlisted.
  pending.swap(_pending);
  for (const PendingChange& change : pending) {
    // Objects destroyed while their change was waiting are skipped.
    if (engine::Component* object = change.object.Get()) Apply(change.kind, *object, change.add);
  }
}

void JobSystem::GlobalUpdate() {
  MonoCache::GlobalUpdate();
  // Counts the batches of this frame: with zombies and bullets alone it ends at 2.
  _jobsLastFrame = 0;
  UpdateMoveJob();
  UpdateMoveBullet();
  UpdateMoneyMoneyJob();
  // Runs after the jump batch, whose queued changes are applied by then, so a coin handed over
  // there can begin to shrink in the same frame.
  UpdateMoveMoney();
  UpdatePositionDollar();
}

// Callers size their input arrays with this. It is 0 without an array, which makes them return
// before scheduling anything.
size_t JobSystem::BatchSize(Kind kind) const {
  const Members& members = Of(kind);
  return members.array.IsCreated() ? members.objects.size() : 0;
}

// T must be the class listed under the kind, since the cast is unchecked. makeJob is called after
// the fill and hands the job pointers into the caller's vectors.
template <class T, class Fill, class MakeJob>
void JobSystem::RunBatch(Kind kind, Fill fill, MakeJob makeJob) {
  Members& members = Of(kind);
  BatchScope scope(*this);
  for (size_t i = 0; i < members.objects.size(); ++i) {
    // A destroyed member is skipped and keeps its zero inputs; its index stays taken, so the
    // others remain aligned.
    if (auto* object = static_cast<T*>(members.objects[i].Get())) fill(i, *object);
  }
  // Waiting here keeps the caller's input vectors alive for as long as the workers read them, and
  // lets the scope apply queued changes after the job is done.
  engine::Schedule(members.array, makeJob()).Complete();
  ++_jobsLastFrame;
}

void JobSystem::UpdateMoveJob() {
  const size_t count = BatchSize(Kind::Enemy);
  if (count == 0) return;
  std::vector<glm::vec3> pointsPath(count, glm::vec3(0.0f));
  // Bytes instead of bool, because std::vector<bool> packs its bits and offers no plain array for
  // the job to read.
  std::vector<std::uint8_t> reachedEndOfPath(count, 0);
  std::vector<float> speedMove(count, 0.0f);
  const float frame = engine::Time::SmoothDeltaTime();
  RunBatch<Enemy>(
      Kind::Enemy,
      [&](size_t i, Enemy& enemy) {
        EnemyMove& move = enemy.Move();
        pointsPath[i] = move.NextPoint();
        reachedEndOfPath[i] = move.ReachedEndOfPath() ? 1 : 0;
        move.SetCurrentSpeed(_boostSpeed);
        // Speed 2 and a frame of 0.02 s give 0.04 units; in any state but Move the result is 0,
        // which stops both the step and the turn.
        speedMove[i] = _boostSpeed * (frame * (enemy.CurrentState() == EnemyState::Move ? 1.0f : 0.0f));
      },
      [&] {
        return JobMove{pointsPath.data(), reachedEndOfPath.data(), speedMove.data()};
      });
}

void JobSystem::UpdateMoveBullet() {
  const size_t count = BatchSize(Kind::Bullet);
  if (count == 0) return;
  std::vector<glm::vec3> direction(count, glm::vec3(0.0f));
  const float frame = engine::Time::SmoothDeltaTime();
  RunBatch<Bullet>(
      Kind::Bullet,
      [&](size_t i, Bullet& bullet) {
        // Lifetime is charged here because the job sees transforms, not bullets.
        bullet.timeLife -= frame;
        direction[i] = bullet.DirectionMove();
      },
      [&] {
        return JobMoveBullet{direction.data(), _gameSetting->SpeedMoveBullet() * frame};
      });
}

void JobSystem::UpdateMoneyMoneyJob() {
  const size_t count = BatchSize(Kind::Money);
  if (count == 0) return;
  std::vector<glm::vec3> targetPosition(count, glm::vec3(0.0f));
  std::vector<float> targetProgress(count, 0.0f);
  std::vector<float> targetY(count, 0.0f);
  const float frame = engine::Time::SmoothDeltaTime();
  RunBatch<MoneyObject>(
      Kind::Money,
      [&](size_t i, MoneyObject& money) {
        targetPosition[i] = money.TargetPosition();
        const float progress = money.CurrentProgress();
        // The job gets the progress from before this frame's advance, the same value the height
        // curve is read at. Outside Jump the progress stands still and the height stays 0.
        targetProgress[i] = progress;
        if (money.CurrentState() == MoneyObject::MoneyState::Jump) {
          targetY[i] = money.CurveJump().Evaluate(progress);
          // With a SpeedJumpMoney of 2 and frames of 0.02 s progress grows by 0.04, reaching 1
          // after 25 frames.
          money.SetCurrentProgress(progress + frame * _gameSetting->SpeedJumpMoney());
        }
      },
      [&] {
        return JobJumpMoney{targetPosition.data(), targetProgress.data(), targetY.data()};
      });
}

void JobSystem::UpdateMoveMoney() {
  const size_t count = BatchSize(Kind::MoneyMove);
  if (count == 0) return;
  std::vector<float> progress(count, 0.0f);
  const float frame = engine::Time::SmoothDeltaTime();
  RunBatch<MoneyObject>(
      Kind::MoneyMove,
      [&](size_t i, MoneyObject& money) {
        progress[i] = money.CurrentProgress();
        // Stored after the copy, so the first shrink frame uses the progress the coin arrived
        // with.
        money.SetCurrentProgress(progress[i] + frame * _gameSetting->SpeedMoveMoney());
      },
      [&] { return JobMoneyMove{progress.data()}; });
}

void JobSystem::UpdatePositionDollar() {
  const size_t count = BatchSize(Kind::Dollar);
  if (count == 0) return;
  std::vector<float> progress(count, 0.0f);
  const float frame = engine::Time::SmoothDeltaTime();
  RunBatch<DollarObject>(
      Kind::Dollar,
      [&](size_t i, DollarObject& dollar) {
        progress[i] = dollar.CurrentProgress();
        dollar.SetCurrentProgress(progress[i] + frame * _gameSetting->SpeedMoveDollar());
      },
      [&] {
        // Read once per batch, so all icons of a frame head for the same point; without a target
        // object that point is the world origin.
        const glm::vec3 target = _targetMoveDollar ? _targetMoveDollar->Position() : glm::vec3(0.0f);
        return JobMoveDollar{progress.data(), target};
      });
}

}  // namespace game
