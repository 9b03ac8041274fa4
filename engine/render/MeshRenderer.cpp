// MeshRenderer: world bounds from the mesh and the transform, cached against the placements
// of the parent chain. Depends on MeshFilter and engine/core Transform. Main thread only.
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Bit equality: == would take -0 for 0 (and never NaN for itself), and the cache must give
// exactly what a fresh computation would.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const Mesh* MeshRenderer::DrawnMesh() const {
  MeshFilter* filter = _filter.Get();
  if (filter == nullptr) {
    filter = GetComponent<MeshFilter>();
    _filter = filter;
  }
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

bool MeshRenderer::ChainUnchanged() const {
  size_t i = 0;
  for (const Transform* t = &transform(); t != nullptr; t = t->Parent(), ++i) {
    if (i == _chain.size()) return false;
    const ChainLink& link = _chain[i];
    if (!SameBits(link.position, t->LocalPosition()) || !SameBits(link.rotation, t->LocalRotation()) ||
        !SameBits(link.scale, t->LocalScale()))
      return false;
  }
  return i == _chain.size();
}

void MeshRenderer::RecordChain() const {
  _chain.clear();
  for (const Transform* t = &transform(); t != nullptr; t = t->Parent())
    _chain.push_back({t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
}

Bounds MeshRenderer::WorldBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (mesh == nullptr) {
    _worldBoundsValid = false;
    return {transform().Position(), {0, 0, 0}};
  }
  if (mesh->GetInstanceID() != _boundsMeshId || mesh->vertices.size() != _boundsVertexCount) {
    _localBounds = mesh->ComputeBounds();
    _boundsMeshId = mesh->GetInstanceID();
    _boundsVertexCount = mesh->vertices.size();
    _worldBoundsValid = false;
  }
  if (_worldBoundsValid && ChainUnchanged()) return _worldBounds;
  // The box of the transformed box: each world extent sums the absolute matrix column shares.
  const glm::mat4 m = transform().LocalToWorldMatrix();
  const glm::vec3 c = glm::vec3(m * glm::vec4(_localBounds.center, 1.0f));
  glm::vec3 e(0);
  for (int axis = 0; axis < 3; ++axis) {
    const glm::vec3 column(m[axis]);
    e += glm::abs(column) * _localBounds.extents[axis];
  }
  _worldBounds = {c, e};
  RecordChain();
  _worldBoundsValid = true;
  return _worldBounds;
}

}  // namespace engine
