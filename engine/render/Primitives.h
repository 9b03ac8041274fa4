// Primitives: the built-in meshes that every model of the game is assembled from, and
// CreatePrimitive, which makes an object showing one. Meshes are built once per world and
// shared. Front faces wind clockwise seen from outside (the left-handed convention), so for
// each triangle (a, b, c) cross(b - a, c - a) points out of the surface.
// Depends on engine/core Mesh and GameObject. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Mesh.h"

namespace engine {

class GameObject;

enum class PrimitiveType {
  Box = 0,       // 1 x 1 x 1, centred
  Sphere = 1,    // diameter 1, centred
  Capsule = 2,   // height 2 along Y, radius 0.5, centred
  Cylinder = 3,  // height 2 along Y, diameter 1, centred
  Plane = 4,     // 10 x 10 in XZ facing +Y, 10 x 10 cells
  Quad = 5,      // 1 x 1 in XY facing -Z
};

class Primitives {
 public:
  // The shared mesh of the type for the current world (normals and UVs included); a value
  // outside the enumeration is an out-of-range error.
  [[nodiscard]] static std::shared_ptr<Mesh> Get(PrimitiveType type);
  // Builds a fresh mesh of the type (no caching); for tools and tests.
  [[nodiscard]] static std::unique_ptr<Mesh> Build(PrimitiveType type);
};

// An active object named `name` (the type's name when empty) with a MeshFilter holding the
// primitive and a MeshRenderer with the world's default material. No collider.
GameObject& CreatePrimitive(PrimitiveType type, std::string name = {});

// The type's name ("Box", "Sphere", …).
[[nodiscard]] const char* PrimitiveName(PrimitiveType type);

}  // namespace engine
