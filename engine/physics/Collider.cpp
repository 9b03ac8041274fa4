// Collider base: registration with the physics world, attached rigidbody lookup, bounds.
// Main thread only.
#include "engine/physics/Collider.h"

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"

namespace engine {

// Registers the collider with the physics world while enabled, finds the rigidbody it belongs to
// and computes its world bounds. The bounds reuse the Bullet shape in the collider's record when
// that is current, and otherwise build a temporary one.
Collider::~Collider() {
  // Disable hooks normally unregister first; this only guards a collider freed without them.
  if (_record != nullptr && World::HasCurrent())
    if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool value) { _isTrigger = value; }

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object. A disabled rigidbody does not end the search, so an
  // enabled one further up can still be returned.
  for (const Transform* t = &transform(); t != nullptr; t = t->Parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

int Collider::Layer() const { return gameObject().Layer(); }

Bounds Collider::bounds() const {
  // Mirroring does not alter the size, so a scale of (-2, 1, 1) is treated as (2, 1, 1).
  const glm::vec3 scale = glm::abs(transform().LossyScale());
  std::unique_ptr<btCollisionShape> temporary;
  const btCollisionShape* shape = nullptr;
  if (_record != nullptr && _record->shape && _record->shapeVersion == _shapeVersion && _record->builtScale == scale) {
    shape = _record->shape.get();
  } else {
    // Owned by this call and freed on return; the collider's record is left untouched.
    temporary = physics_detail::MakeShape(*this, scale);
    shape = temporary.get();
  }
  const btTransform pose = physics_detail::ShapeWorldPose(*this);
  if (shape == nullptr) return {physics_detail::ToGlm(pose.getOrigin()), {0, 0, 0}};
  btVector3 lo, hi;
  shape->getAabb(pose, lo, hi);
  // Bounds takes a centre and half sizes: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3) for both.
  return {physics_detail::ToGlm((lo + hi) * 0.5f), physics_detail::ToGlm((hi - lo) * 0.5f)};
}

void Collider::OnEnable() { World::Current().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveCollider(*this);
}

}  // namespace engine
