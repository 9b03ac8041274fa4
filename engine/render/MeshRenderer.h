// MeshRenderer: draws the mesh of the object's MeshFilter with its material.
// Depends on Renderer and MeshFilter. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  // The mesh to draw: the MeshFilter's on the same object, or null.
  [[nodiscard]] const Mesh* DrawnMesh() const;
  // The mesh's bounds carried through the object's transform (a point at the object's
  // position when there is no mesh).
  [[nodiscard]] Bounds WorldBounds() const override;

 private:
  // Mesh bounds are cached per mesh and vertex count: meshes are rebuilt rarely, read often.
  mutable const Mesh* _boundsMesh = nullptr;
  mutable size_t _boundsVertexCount = 0;
  mutable Bounds _localBounds;
};

}  // namespace engine
