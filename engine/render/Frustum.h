// Frustum: the six planes of a camera's view volume and the box test used for visibility.
// Depends on glm and engine/core Mesh (Bounds). A value type: any thread.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Mesh.h"

namespace engine {

struct Frustum {
  // Planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside: left, right, bottom, top, near, far.
  std::array<glm::vec4, 6> planes{};

  // The planes of a projection * view matrix whose clip volume is -w..w on every axis.
  [[nodiscard]] static Frustum FromMatrix(const glm::mat4& viewProjection);
  // True when some part of the box may lie inside (boxes near a corner may pass; never a
  // box that is inside fails).
  [[nodiscard]] bool Intersects(const Bounds& bounds) const;
  // True when the point is inside or on the planes.
  [[nodiscard]] bool Contains(const glm::vec3& point) const;
};

}  // namespace engine
