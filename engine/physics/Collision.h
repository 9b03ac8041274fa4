// Collision and ContactPoint: what a collision hook receives about the other side of a
// contact. Plain data built by the physics world for each delivery; main thread only.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
  // World position midway between the two surfaces.
  glm::vec3 point{0, 0, 0};
  // Unit normal pointing from the other collider towards the receiving one.
  glm::vec3 normal{0, 0, 0};
  // Signed distance between the surfaces; negative while they overlap.
  float separation = 0;
};

// The other side of a collision contact, as seen by the receiving collider's object.
struct Collision {
  // The collider that was hit (the other one, not the receiver's).
  Collider& collider;
  // The rigidbody the other collider is attached to; null for a static collider.
  Rigidbody* rigidbody = nullptr;
  // Touching points of this step (empty on exit).
  std::vector<ContactPoint> contacts;
  // Velocity of the receiver relative to the other side (receiver minus other), world units per second.
  glm::vec3 relativeVelocity{0, 0, 0};
  // Total impulse the solver applied to the receiver this step (newton-seconds).
  glm::vec3 impulse{0, 0, 0};

  // The other collider's object and transform.
  [[nodiscard]] GameObject& gameObject() const;
  [[nodiscard]] Transform& transform() const;
};

}  // namespace engine
