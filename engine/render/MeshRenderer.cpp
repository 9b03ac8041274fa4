// MeshRenderer: world bounds from the mesh and the transform.
// Depends on MeshFilter and engine/core Transform. Main thread only.
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
  const auto* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (mesh == nullptr) return {transform().Position(), {0, 0, 0}};
  if (mesh != _boundsMesh || mesh->vertices.size() != _boundsVertexCount) {
    _localBounds = mesh->ComputeBounds();
    _boundsMesh = mesh;
    _boundsVertexCount = mesh->vertices.size();
  }
  // The box of the transformed box: each world extent sums the absolute matrix column shares.
  const glm::mat4 m = transform().LocalToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(_localBounds.center, 1.0f));
  glm::vec3 e(0);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 column(m[axis]);
    e += glm::abs(column) * _localBounds.extents[axis];
  }
  return {c, e};
}

}  // namespace engine
