// MeshCollider: the convex hull of a mesh's vertices in the object's local space (scaled
// with the object). Concave triangle meshes are not offered: every mesh collider is convex.
// Depends on Collider and engine/core/Mesh. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // The mesh the hull is built from; null leaves the collider without geometry (it touches nothing).
  [[nodiscard]] const std::shared_ptr<Mesh>& SharedMesh() const { return _sharedMesh; }
  // Takes a new mesh; the hull is rebuilt before the next step or query. Call again after
  // editing the mesh's vertices in place.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // Kept for the designer's switch; the collider is a convex hull either way.
  [[nodiscard]] bool Convex() const { return _convex; }
  void SetConvex(bool value) { _convex = value; }

  [[nodiscard]] ColliderShape Shape() const override;

 private:
  std::shared_ptr<Mesh> _sharedMesh;
  bool _convex = true;
};

}  // namespace engine
