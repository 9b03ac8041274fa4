// ColliderShape: the engine-side description of a collider's geometry in the collider's own
// (unscaled) space; the physics world turns it into a Bullet shape with the object's scale.
// Plain data; main thread only.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace engine {

class Mesh;

struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexHull };
  Kind kind = Kind::Box;
  // Offset of the shape from the object's origin, in local space.
  glm::vec3 center{0, 0, 0};
  // Box: half the size on each axis.
  glm::vec3 halfExtents{0.5f, 0.5f, 0.5f};
  // Sphere and capsule radius.
  float radius = 0.5f;
  // Capsule: full height including both caps, along `direction`.
  float height = 2.0f;
  // Capsule axis: 0 = X, 1 = Y, 2 = Z.
  int direction = 1;
  // Convex hull: the mesh whose vertices span it (null gives an empty collider).
  std::shared_ptr<const Mesh> mesh;
};

}  // namespace engine
