// MeshRenderer: world bounds from the mesh and the transform, cached against the transform's
// world stamp. Depends on MeshFilter and engine/core Transform. Main thread only.
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
  MeshFilter* filter = _filter.Get();
  if (filter == nullptr) {
    filter = GetComponent<MeshFilter>();
    _filter = filter;
  }
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (mesh == nullptr) {
    _worldBoundsStamp = 0;
    return {transform().Position(), {0, 0, 0}};
  }
  if (mesh->GetInstanceID() != _boundsMeshId || mesh->vertices.size() != _boundsVertexCount) {
    _localBounds = mesh->ComputeBounds();
    _boundsMeshId = mesh->GetInstanceID();
    _boundsVertexCount = mesh->vertices.size();
    _worldBoundsStamp = 0;
  }
  if (_worldBoundsStamp != 0 && _worldBoundsStamp == transform().WorldStamp()) return _worldBounds;
  // The box of the transformed box: each world extent sums the absolute matrix column shares.
  const glm::mat4 m = transform().LocalToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(_localBounds.center, 1.0f));
  glm::vec3 e(0);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 column(m[axis]);
    e += glm::abs(column) * _localBounds.extents[axis];
  }
  _worldBounds = {c, e};
  // Read after the matrix, which left the transform's values current.
  _worldBoundsStamp = transform().WorldStamp();
  return _worldBounds;
}

}  // namespace engine
