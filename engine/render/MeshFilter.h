// MeshFilter: holds the mesh that the object's MeshRenderer draws (and that a mesh collider
// may take). Depends on engine/core Component and Mesh. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  // The mesh, shared with every other filter that uses it (may be null).
  [[nodiscard]] const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> _mesh;
};

}  // namespace engine
