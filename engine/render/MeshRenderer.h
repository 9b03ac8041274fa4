// MeshRenderer: draws the mesh of the object's MeshFilter with its material, and keeps the
// world bounds visibility reads every frame. Depends on Renderer, MeshFilter and engine/core
// Transform. Main thread only: even its const reads fill those caches.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Mesh.h"
#include "engine/render/MeshFilter.h"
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
  // The filter found last: components are only ever appended, so while it lives it stays
  // the first live filter of the object.
  mutable Ref<MeshFilter> _filter;
  // Mesh bounds are cached per mesh and vertex count: meshes are rebuilt rarely, read often.
  // The mesh is known by its instance id, which no later mesh at the same address can share.
  mutable int _boundsMeshId = 0;
  mutable size_t _boundsVertexCount = 0;
  mutable Bounds _localBounds;
  // World bounds are read every frame by visibility, while most objects stand still; they
  // are made again only when the mesh or the transform's world placement changed (its world
  // stamp when they were made; 0 while there are none).
  mutable uint32_t _worldBoundsStamp = 0;
  mutable Bounds _worldBounds;
};

}  // namespace engine
