// Frustum: plane extraction from the clip matrix rows and the positive-vertex box test.
// Depends on glm. Any thread.
#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace engine {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Row i of a column-major glm matrix.
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Frustum f;
  f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (auto& p : f.planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const auto& p : planes) {
    const glm::vec3 n(p);
    // The box corner furthest along the plane normal.
    const glm::vec3 far = bounds.center + glm::vec3(n.x >= 0 ? bounds.extents.x : -bounds.extents.x,
                                                    n.y >= 0 ? bounds.extents.y : -bounds.extents.y,
                                                    n.z >= 0 ? bounds.extents.z : -bounds.extents.z);
    if (glm::dot(n, far) + p.w < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const glm::vec3& point) const {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
  return true;
}

}  // namespace engine
