// DestroyedPropsDecal: one loose piece of a destructible prop. It is a target a bullet can hurt
// (the hit breaks the prop around it) but it never announces itself, so turrets never aim at
// it; a rail car that touches it breaks the prop too. Once broken out it becomes a physics body,
// flies off with a random push and is destroyed 10 seconds later. Depends on ITarget,
// DestroyedProps, RailCar, the event hub and engine/physics. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "game/combat/ITarget.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class DestroyedProps;

class DestroyedPropsDecal : public engine::Behaviour, public ITarget {
 public:
  // Seconds a piece lives after it flew off.
  static constexpr float kLifeAfterExplosion = 10.0f;

  // Raised with the piece when it flies off.
  [[nodiscard]] engine::Event<ITarget&>& OnDead() override { return _onDead; }
  // The piece's position.
  [[nodiscard]] glm::vec3 WorldTransform() const override;
  // True while the piece is attached (its body is kinematic).
  [[nodiscard]] bool HaveLife() const override;
  // Always true, so even a listed piece would never be picked by a turret.
  [[nodiscard]] bool HaveTarget() const override { return true; }
  // Stores a flag nothing reads.
  void SetHaveTarget(bool value) override { _haveTarget = value; }
  void SetTarget(bool state) override { _haveTarget = state; }
  [[nodiscard]] int Priority() const override { return 0; }
  // Breaks the prop around this piece; the bullet is not looked at.
  void Damage(Bullet& bullet) override;

  // The piece flies off: its death event, then a physics body pushed in a random direction of
  // up to the explosion force, destroyed 10 seconds later.
  void Explosion();

  // A rail car touching an attached piece breaks the prop around it; a piece that already flew
  // off is left alone (it is no longer part of the prop).
  void OnTriggerEnter(engine::Collider& other) override;

  // --- designer data (template builders and tests) ---
  // Strength of the push when the piece flies off (5 unless set).
  void SetForceExplosion(float force) { _forceExplosion = force; }
  [[nodiscard]] float ForceExplosion() const { return _forceExplosion; }
  // The prop the piece belongs to (looked up on the piece or its parents when not set).
  void SetProps(DestroyedProps* props);
  [[nodiscard]] DestroyedProps* Props() const;
  // The piece's body, mesh and collider (looked up on the piece when not set).
  [[nodiscard]] engine::Rigidbody* Body() const { return _rigidbody.Get(); }
  [[nodiscard]] engine::MeshCollider* Collider() const { return _collider.Get(); }

 protected:
  // Looks up whatever is missing, gives the collider the mesh it lacks and clears the held flag;
  // the piece does not register as a live target.
  void OnEnable() override;
  // Withdraws the piece from the live targets (where it never was).
  void OnDisable() override;

 private:
  engine::Event<ITarget&> _onDead;
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<DestroyedProps> _props;
  float _forceExplosion = 5.0f;
  engine::Ref<engine::MeshFilter> _mesh;
  engine::Ref<engine::MeshCollider> _collider;
  bool _haveTarget = false;
};

}  // namespace game
