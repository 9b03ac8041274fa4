// Collider: the base of every collider component — trigger switch, attached rigidbody,
// world bounds and registration with the physics world while enabled. Depends on
// engine/core and PhysicsWorld. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
class Simulation;
}  // namespace physics_detail

// A shape that takes part in contacts and queries. Without a rigidbody on its object or a
// parent it is static (or, as a trigger, moved only by transform writes). Its layer is its
// object's layer.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  // Triggers report overlaps (trigger hooks) and never push anything.
  [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool value);
  // The enabled rigidbody on this object or the nearest parent that has one; null when static.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // World-space axis-aligned bounds of the shape as it is placed now.
  [[nodiscard]] Bounds bounds() const;
  // The collision layer: the object's layer (0..31).
  [[nodiscard]] int Layer() const;

  // The geometry in local space; subclasses describe theirs.
  [[nodiscard]] virtual ColliderShape Shape() const = 0;
  // Grows whenever the geometry changes, so the world knows to rebuild the Bullet shape.
  [[nodiscard]] uint64_t ShapeVersion() const { return _shapeVersion; }

  // Enabled, the collider is in the physics world; disabled, deactivated or destroyed, it leaves it.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Subclasses call this from every setter that changes the geometry.
  void MarkShapeChanged() { ++_shapeVersion; }

 private:
  friend class physics_detail::Simulation;
  bool _isTrigger = false;
  uint64_t _shapeVersion = 1;
  physics_detail::ColliderRecord* _record = nullptr;  // set by the world between OnEnable and OnDisable
};

}  // namespace engine
