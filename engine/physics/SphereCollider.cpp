// Sphere collider geometry. Main thread only.
#include "engine/physics/SphereCollider.h"

#include <stdexcept>

namespace engine {

// Stores a sphere's centre and radius, tells the base class after each write that the shape
// changed, and hands both out unscaled as a plain description on request.
void SphereCollider::SetCenter(const glm::vec3& value) {
  _center = value;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  if (value < 0) throw std::invalid_argument("SphereCollider radius must not be negative");
  _radius = value;
  MarkShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = _center;
  s.radius = _radius;
  return s;
}

}  // namespace engine
