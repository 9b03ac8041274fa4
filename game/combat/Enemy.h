// Enemy: a pooled zombie's state, hit points, size and colour, damage and death, and its face
// towards turrets and bullets (ITarget). Walking is EnemyMove's and the movement jobs' work;
// falling is EnemyRagdoll's. Depends on MonoCache, the event hubs, GameSetting, engine
// feedback, render and physics. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SerialEvent.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/combat/EnemyState.h"
#include "game/combat/ITarget.h"
#include "game/flow/MonoCache.h"

namespace game {

class EnemyMove;
class EnemyRagdoll;
class GameSetting;

// The size factor of a zombie for a uniform draw r in [0, 100]: most zombies are small, a
// few reach the full maximum scale.
[[nodiscard]] float ScaleFactorForDraw(float r);

// The body colour of a zombie of the given scale: low at 0, high at 3 and above.
[[nodiscard]] engine::Color LifeColorForScale(const engine::Color& low, const engine::Color& high, float scale);

class Enemy : public MonoCache, public ITarget {
 public:
  // Raised on entering Dead (designer listeners).
  engine::SerialEvent<> OnEnemyDead;
  // Raised by a hit that leaves hit points (designer listeners: the damage feedback).
  engine::SerialEvent<> OnDamage;

  // --- ITarget ---
  // Raised with this zombie on entering Dead and again whenever it is disabled.
  [[nodiscard]] engine::Event<ITarget&>& OnDead() override { return _onDead; }
  // The position raised by half the local height scale.
  [[nodiscard]] glm::vec3 WorldTransform() const override;
  // Not Dead and the object active.
  [[nodiscard]] bool HaveLife() const override;
  [[nodiscard]] bool HaveTarget() const override { return _haveTarget; }
  // Stores the held flag and shows the selection marker exactly while held.
  void SetHaveTarget(bool value) override { SetTarget(value); }
  // Same as SetHaveTarget.
  void SetTarget(bool state) override;
  [[nodiscard]] int Priority() const override { return 1; }
  // Costs one hit point; the last one kills. Ignored while dead or inactive.
  void Damage(Bullet& bullet) override;

  // --- state and life ---
  [[nodiscard]] EnemyState CurrentState() const { return _currentState; }
  // Stores the state, tells the ragdoll, then runs the state's entry action (Idle goes on to
  // Move; Dead raises the death events and starts the ragdoll wait). A value outside the
  // enumeration is an out-of-range error naming "state".
  void SetCurrentState(EnemyState value);
  // Hit points = level; draws a random size and colours the body by it.
  void SetLevel(int level);
  // Hit points left.
  [[nodiscard]] int Heals() const { return _heals; }
  // The stand-up animation ended: the zombie starts walking.
  void CompleteStandUp();
  // Drops the held flag and stands the zombie up again.
  void Restore();
  // Lies as a ragdoll for the ragdoll time, reports the death on the hub, then deactivates.
  engine::Routine WaitDeadRagdoll();
  // The zombie's path follower (a logic error when it has none).
  [[nodiscard]] EnemyMove& Move() const;
  // The zombie's box (null when it has none).
  [[nodiscard]] engine::BoxCollider* CurrentCollider() const { return _collider.Get(); }

  // --- designer data (template builders and tests) ---
  // The tuning asset (the shipped "GameSetting" when none is set by Awake).
  void SetGameSetting(std::shared_ptr<GameSetting> setting) { _gameSetting = std::move(setting); }
  void SetFeedbackDamage(engine::FeedbackPlayer* player) {
    _feedbackDamage = engine::Ref<engine::FeedbackPlayer>(player);
  }
  // When unset, Awake takes the EnemyMove / EnemyRagdoll / BoxCollider of this object.
  void SetEnemyMove(EnemyMove* move);
  void SetRagdoll(EnemyRagdoll* ragdoll);
  void SetCollider(engine::BoxCollider* collider) { _collider = engine::Ref<engine::BoxCollider>(collider); }
  // Seconds the ragdoll lies before the death is reported; read once, at creation.
  void SetTimeLifeRagdoll(float seconds) { _timeLifeRagdoll = seconds; }
  [[nodiscard]] float TimeLifeRagdoll() const { return _timeLifeRagdoll; }
  // The marker shown while a turret holds the zombie.
  void SetTargetSelected(engine::GameObject* marker) { _targetSelected = engine::Ref<engine::GameObject>(marker); }
  void SetLowColor(const engine::Color& color) { _lowColor = color; }
  void SetHighColor(const engine::Color& color) { _highColor = color; }
  // The body whose own material takes the life colour.
  void SetRenderer(engine::Renderer* renderer) { _renderer = engine::Ref<engine::Renderer>(renderer); }
  // The flicker feedbacks found in the damage player at creation.
  [[nodiscard]] const std::vector<engine::FlickerFeedback*>& Flickers() const { return _flickers; }

 protected:
  // Collects the damage flickers and colours them, and builds the ragdoll wait.
  void Awake() override;
  // Registers, recolours the flickers, drops the held flag, announces the live target.
  void OnEnable() override;
  // Unregisters, raises OnDead, drops the held flag, withdraws the live target.
  void OnDisable() override;

 private:
  void HideSelection();
  // The tuning asset, loaded on first use when none was set.
  const GameSetting& Setting();

  engine::Event<ITarget&> _onDead;
  std::shared_ptr<GameSetting> _gameSetting;
  engine::Ref<engine::FeedbackPlayer> _feedbackDamage;
  // Owned by the feedback player of this object (it lives as long as the zombie).
  std::vector<engine::FlickerFeedback*> _flickers;
  engine::Ref<EnemyMove> _enemyMove;
  engine::Ref<engine::BoxCollider> _collider;
  float _timeLifeRagdoll = 2.0f;
  engine::Ref<EnemyRagdoll> _ragdoll;
  engine::Ref<engine::GameObject> _targetSelected;
  engine::Color _lowColor{0.35f, 0.7f, 0.3f, 1.0f};
  engine::Color _highColor{0.85f, 0.2f, 0.15f, 1.0f};
  engine::Ref<engine::Renderer> _renderer;
  // Built once at creation and yielded by every death.
  engine::WaitForSeconds _delayLifeRagdoll;
  EnemyState _currentState = EnemyState::StandUp;
  bool _haveTarget = false;
  int _heals = 0;
};

}  // namespace game
