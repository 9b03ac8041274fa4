// Bullet: a pooled shot that flies straight (moved by the movement jobs), lives a short fixed
// time and hurts the first living target it touches. Owns its kind, direction and remaining
// life. Depends on MonoCache, ITarget, the event hub and engine/physics contacts.
// Main thread only (the jobs write its transform on workers, within the frame).
#pragma once

#include <glm/vec3.hpp>

#include "game/flow/MonoCache.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class ITarget;

class Bullet : public MonoCache {
 public:
  // The kinds of shot; a rocket hit adds a sound and an explosion effect, not damage.
  enum class TypeBullet { DefaultBullet = 0, RocketBullet = 1 };

  // Life given by a shot, in seconds of smoothed frame time.
  static constexpr float kTimeLifeShot = 3.0f;

  // Remaining life in seconds; lowered both by this bullet each frame and by the movement jobs.
  float timeLife = 0;

  // Starts the flight: stores the direction (not normalised) and gives the full life.
  void Shot(glm::vec3 direction);
  // Damages a living target and announces the hit; in every case the bullet is used up.
  void Hit(ITarget& target);

  // Flight direction per unit of speed.
  [[nodiscard]] glm::vec3 DirectionMove() const { return _directionMove; }
  // The kind of shot.
  [[nodiscard]] TypeBullet CurrentType() const { return _currentType; }
  // The kind (template data).
  void SetCurrentType(TypeBullet type) { _currentType = type; }

  // A trigger contact: hits the other object's target, if it carries one.
  void OnTriggerEnter(engine::Collider& other) override;
  // A collision contact: hits the struck object's target, if it carries one.
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  // Registers, then announces the bullet to the movement jobs.
  void OnEnable() override;
  // Unregisters, then withdraws the bullet from the movement jobs.
  void OnDisable() override;
  // Spends life; deactivates the bullet once none is left.
  void GlobalUpdate() override;

 private:
  void HitObject(engine::GameObject& other);

  TypeBullet _currentType = TypeBullet::DefaultBullet;
  glm::vec3 _directionMove{0.0f};
};

}  // namespace game
