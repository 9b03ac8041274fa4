// CapsuleCollider: a capsule along one local axis (X, Y or Z); the radius scales with the
// larger of the other two axes, the height with its own. Depends on Collider. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  // Centre relative to the object's origin (local space).
  [[nodiscard]] const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& value);
  // Radius of the caps before scaling; negative is an invalid-argument error.
  [[nodiscard]] float Radius() const { return _radius; }
  void SetRadius(float value);
  // Full height including the caps; a height below twice the radius gives a sphere.
  [[nodiscard]] float Height() const { return _height; }
  void SetHeight(float value);
  // Axis of the capsule: 0 = X, 1 = Y, 2 = Z; anything else is an out-of-range error.
  [[nodiscard]] int Direction() const { return _direction; }
  void SetDirection(int value);

  [[nodiscard]] ColliderShape Shape() const override;

 private:
  glm::vec3 _center{0, 0, 0};
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace engine
