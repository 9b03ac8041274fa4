// Ray: a half-line from an origin along a unit direction, as cameras hand out for picking.
// Depends on glm. A value type: any thread may use it.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};  // unit length

  // The point at a distance along the ray.
  [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
