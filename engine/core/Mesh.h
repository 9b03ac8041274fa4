// Mesh: triangle geometry shared by renderers and mesh colliders (positions, normals, UVs,
// indices, bounds). Immutable once built unless its owner rebuilds it. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {

struct Bounds {
  glm::vec3 center{0, 0, 0};
  glm::vec3 extents{0, 0, 0};  // half the size
  [[nodiscard]] glm::vec3 Min() const { return center - extents; }
  [[nodiscard]] glm::vec3 Max() const { return center + extents; }
  [[nodiscard]] glm::vec3 Size() const { return extents * 2.0f; }
};

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<uint32_t> indices;  // three per triangle

  // Axis-aligned bounds of the vertices (zero when empty).
  [[nodiscard]] Bounds ComputeBounds() const {
    if (vertices.empty()) return {};
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const auto& v : vertices) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
};

}  // namespace engine
