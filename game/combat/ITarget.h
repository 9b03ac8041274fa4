// ITarget: what a turret may aim at and a bullet may hurt (zombies, pieces of destructible
// props). A target held by one turret is marked as held so no other turret picks it.
// Depends on engine/core Event and glm. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Event.h"

namespace game {

class Bullet;

class ITarget {
 public:
  virtual ~ITarget() = default;

  // The death event (subscribe and unsubscribe through it); it passes the target itself.
  [[nodiscard]] virtual engine::Event<ITarget&>& OnDead() = 0;
  // The point turrets measure to and aim at.
  [[nodiscard]] virtual glm::vec3 WorldTransform() const = 0;
  // True while the target can still be chosen and hurt.
  [[nodiscard]] virtual bool HaveLife() const = 0;
  // True while a turret holds this target.
  [[nodiscard]] virtual bool HaveTarget() const = 0;
  // Stores the held flag.
  virtual void SetHaveTarget(bool value) = 0;
  // Marks or unmarks the target as held.
  virtual void SetTarget(bool state) = 0;
  // Priority of the target.
  [[nodiscard]] virtual int Priority() const = 0;
  // A bullet hit the target; the bullet is only passed along.
  virtual void Damage(Bullet& bullet) = 0;

 protected:
  ITarget() = default;
  ITarget(const ITarget&) = default;
  ITarget& operator=(const ITarget&) = default;
};

}  // namespace game
