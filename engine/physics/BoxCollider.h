// BoxCollider: an oriented box in the object's local space (scaled with the object).
// Depends on Collider. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Centre of the box relative to the object's origin (local space).
  [[nodiscard]] const glm::vec3& Center() const { return _center; }
  void SetCenter(const glm::vec3& value);
  // Full size on each local axis; negative components are an invalid-argument error.
  [[nodiscard]] const glm::vec3& Size() const { return _size; }
  void SetSize(const glm::vec3& value);

  [[nodiscard]] ColliderShape Shape() const override;

 private:
  glm::vec3 _center{0, 0, 0};
  glm::vec3 _size{1, 1, 1};
};

}  // namespace engine
