// Capsule collider geometry. Main thread only.
#include "engine/physics/CapsuleCollider.h"

#include <stdexcept>

#include <fmt/format.h>

namespace engine {

// Holds the capsule's dimensions and copies them into a ColliderShape on request. Each setter
// stores its value and then raises the shape version, which marks a previously built Bullet shape
// as stale.
void CapsuleCollider::SetCenter(const glm::vec3& value) {
  _center = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  // Thrown before the write, so a refused radius changes neither the shape nor its version; zero
  // is accepted.
  if (value < 0) throw std::invalid_argument("CapsuleCollider radius must not be negative");
  _radius = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (value < 0) throw std::invalid_argument("CapsuleCollider height must not be negative");
  _height = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
  if (value < 0 || value > 2)
    throw std::out_of_range(fmt::format("direction {} is not an axis; use 0 (X), 1 (Y) or 2 (Z)", value));
  _direction = value;
  MarkShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = _center;
  s.radius = _radius;
  // Full height, not halved: with the default radius 0.5 and height 2, the straight part is 1
  // long.
  s.height = _height;
  s.direction = _direction;
  return s;
}

}  // namespace engine
