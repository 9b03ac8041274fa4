// Mesh collider geometry. Main thread only.
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  _sharedMesh = std::move(mesh);
  MarkShapeChanged();
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexHull;
  s.mesh = _sharedMesh;
  return s;
}

}  // namespace engine
