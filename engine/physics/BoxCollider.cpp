// Box collider geometry. Main thread only.
#include "engine/physics/BoxCollider.h"

#include <stdexcept>

namespace engine {

// Holds the box as a centre and a full size; both setters raise the shape version, so a Bullet
// shape built from older values no longer counts as current.
void BoxCollider::SetCenter(const glm::vec3& value) {
  _center = value;
  MarkShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& value) {
  if (value.x < 0 || value.y < 0 || value.z < 0)
    throw std::invalid_argument("BoxCollider size must not be negative; mirror the object with its scale instead");
  _size = value;
  MarkShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = _center;
  // A size of (1, 2, 4) becomes half extents of (0.5, 1, 2).
  s.halfExtents = _size * 0.5f;
  return s;
}

}  // namespace engine
