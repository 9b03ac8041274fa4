// Enemy: state entry actions, hit points, random size and colour, death and the ragdoll wait.
// Depends on EnemyMove, EnemyRagdoll, GameEvent, EventManager, GameSetting, engine core
// Random and Resources. Main thread only.
#include "game/combat/Enemy.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/EnemyRagdoll.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"

namespace game {

// Runs one pooled zombie from standing up to lying dead. Spawning code gives it a state and a
// level, hits take hit points off, and the hit that uses up the last one moves it to Dead through
// SetCurrentState, which also informs the ragdoll. Death is told in two stages: listeners and the
// target hub hear of it at once, while GameEvent::EnemyDead and the deactivation follow after the
// ragdoll wait. OnDisable then withdraws the zombie from both hubs, so the same object can be
// enabled again later.
float ScaleFactorForDraw(float r) {
  if (r <= 50.0f) return 0.3f;
  if (r <= 80.0f) return 0.5f;
  if (r <= 90.0f) return 1.0f;
  if (r <= 95.0f) return 0.8f;
  return 1.0f;
}

engine::Color LifeColorForScale(const engine::Color& low, const engine::Color& high, float scale) {
  // Scale 1.5 gives t = 0.5, a colour halfway between the two; alpha is blended as well.
  const float t = std::clamp(scale / 3.0f, 0.0f, 1.0f);
  return engine::Color{low.r + (high.r - low.r) * t, low.g + (high.g - low.g) * t, low.b + (high.b - low.b) * t,
                       low.a + (high.a - low.a) * t};
}

void Enemy::SetEnemyMove(EnemyMove* move) { _enemyMove = engine::Ref<EnemyMove>(move); }

void Enemy::SetRagdoll(EnemyRagdoll* ragdoll) { _ragdoll = engine::Ref<EnemyRagdoll>(ragdoll); }

const GameSetting& Enemy::Setting() {
  if (!_gameSetting) _gameSetting = engine::Resources::Load<GameSetting>("GameSetting");
  // A default-built setting stands in when the load yields nothing, so the returned reference is
  // valid and later calls reuse the same object.
  if (!_gameSetting) _gameSetting = std::make_shared<GameSetting>();
  return *_gameSetting;
}

void Enemy::Awake() {
  const GameSetting& setting = Setting();
  if (!_enemyMove) _enemyMove = engine::Ref<EnemyMove>(gameObject().GetComponent<EnemyMove>());
  if (!_ragdoll) _ragdoll = engine::Ref<EnemyRagdoll>(gameObject().GetComponent<EnemyRagdoll>());
  if (!_collider) _collider = engine::Ref<engine::BoxCollider>(gameObject().GetComponent<engine::BoxCollider>());
  if (engine::FeedbackPlayer* player = _feedbackDamage.Get()) {
    for (const auto& feedback : player->Feedbacks()) {
      if (auto* flicker = dynamic_cast<engine::FlickerFeedback*>(feedback.get())) {
        _flickers.push_back(flicker);
        flicker->SetFlickerColor(setting.ColorDamageZombie());
      }
    }
  }
  _delayLifeRagdoll = engine::WaitForSeconds{_timeLifeRagdoll};
}

void Enemy::OnEnable() {
  MonoCache::OnEnable();
  // The player may be gone with a half-destroyed hierarchy; its flickers go with it.
  if (!_flickers.empty() && _feedbackDamage) {
    for (engine::FlickerFeedback* flicker : _flickers) flicker->SetFlickerColor(Setting().ColorDamageZombie());
  }
  _haveTarget = false;
  HideSelection();
  GameEvent::SpawnTarget(*this);
  EventManager::SpawnEnemy(*this);
}

void Enemy::OnDisable() {
  MonoCache::OnDisable();
  // A zombie that died has already raised this on entering Dead, so listeners must accept a second
  // call for the same one.
  _onDead.Invoke(*this);
  _haveTarget = false;
  HideSelection();
  GameEvent::DestroyTarget(*this);
  // This is the only place that reports to EventManager::DestroyEnemy, so a dead zombie still
  // counts as present until its ragdoll wait is over.
  EventManager::DestroyEnemy(*this);
}

glm::vec3 Enemy::WorldTransform() const {
  const engine::Transform& t = transform();
  return t.Position() + glm::vec3(0.0f, 0.5f * t.LocalScale().y, 0.0f);
}

bool Enemy::HaveLife() const { return _currentState != EnemyState::Dead && gameObject().ActiveInHierarchy(); }

void Enemy::SetTarget(bool state) {
  _haveTarget = state;
  if (engine::GameObject* marker = _targetSelected.Get()) marker->SetActive(state);
}

void Enemy::HideSelection() {
  if (engine::GameObject* marker = _targetSelected.Get()) marker->SetActive(false);
}

void Enemy::Damage(Bullet& /*bullet*/) {
  if (_currentState == EnemyState::Dead || !gameObject().ActiveInHierarchy()) return;
  // At level 3 the first two hits leave 2 and 1 and raise OnDamage; the third leaves 0 and goes on
  // to the death below.
  _heals -= 1;
  if (_heals > 0) {
    OnDamage.Invoke();
    return;
  }
  if (engine::FeedbackPlayer* player = _feedbackDamage.Get()) {
    player->StopFeedbacks();
    player->ResetFeedbacks();
  }
  SetCurrentState(EnemyState::Dead);
}

void Enemy::SetCurrentState(EnemyState value) {
  // Stored before anything is notified, so listeners called during a death already get false from
  // HaveLife.
  _currentState = value;
  if (EnemyRagdoll* ragdoll = _ragdoll.Get()) ragdoll->CurrentEnemyOnOnUpdateState(value);
  switch (value) {
    case EnemyState::StandUp:
      if (engine::BoxCollider* collider = _collider.Get()) collider->SetEnabled(true);
      return;
    case EnemyState::Idle:
      // The nested call stores Move and informs the ragdoll again, so Idle never outlasts this
      // call.
      SetCurrentState(EnemyState::Move);
      return;
    case EnemyState::Move:
      return;
    case EnemyState::Dead:
      _onDead.Invoke(*this);
      GameEvent::DestroyTarget(*this);
      _haveTarget = false;
      HideSelection();
      OnEnemyDead.Invoke();
      StartCoroutine(WaitDeadRagdoll());
      return;
  }
  throw std::out_of_range(fmt::format("state {}: use one of StandUp, Idle, Move, Dead", static_cast<int>(value)));
}

engine::Routine Enemy::WaitDeadRagdoll() {
  co_yield _delayLifeRagdoll;
  // Reported while the object is still active; the deactivation after it runs OnDisable.
  GameEvent::EnemyDead(*this);
  gameObject().SetActive(false);
}

void Enemy::SetLevel(int level) {
  _heals = level;
  const float r = engine::Random::Range(0.0f, 100.0f);
  const GameSetting& setting = Setting();
  const float u = setting.MaxScaleZombie() * ScaleFactorForDraw(r);
  // The second draw is capped by the first: with a maximum scale of 3 and r = 60 the factor is
  // 0.5, so s lies between the minimum scale and 1.5.
  const float s = engine::Random::Range(setting.MinScaleZombie(), u);
  transform().SetLocalScale(glm::vec3(s, s, s));
  if (engine::Renderer* renderer = _renderer.Get())
    renderer->material().SetColor(LifeColorForScale(_lowColor, _highColor, s));
}

void Enemy::CompleteStandUp() { SetCurrentState(EnemyState::Idle); }

// Hit points and size stay as they are; a fresh set comes from SetLevel.
void Enemy::Restore() {
  _haveTarget = false;
  HideSelection();
  SetCurrentState(EnemyState::StandUp);
}

EnemyMove& Enemy::Move() const {
  EnemyMove* move = _enemyMove.Get();
  if (move == nullptr)
    throw std::logic_error(
        fmt::format("zombie '{}' has no EnemyMove: add one to its object or call SetEnemyMove", gameObject().Name()));
  return *move;
}

}  // namespace game
