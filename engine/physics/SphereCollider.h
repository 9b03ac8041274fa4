// SphereCollider: a sphere in the object's local space; non-uniform scale uses the largest
// axis. Depends on Collider. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  // Centre relative to the object's origin (local space).
  [[nodiscard]] const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& value);
  // Radius before scaling; negative is an invalid-argument error.
  [[nodiscard]] float Radius() const { return _radius; }
  void SetRadius(float value);

  [[nodiscard]] ColliderShape Shape() const override;

 private:
  glm::vec3 _center{0, 0, 0};
  float _radius = 0.5f;
};

}  // namespace engine
