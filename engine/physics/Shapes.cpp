// Bullet shapes from collider descriptions, and where a collider's shape sits in the world.
// Main thread only.
#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"

namespace engine::physics_detail {
namespace {
// Hulls get a thin margin: Bullet adds it outside the points, so the default would make them
// visibly fatter than their mesh.
constexpr float kHullMargin = 0.01f;
}  // namespace

btTransform ShapeWorldPose(const Collider& c) { return ToBt(ShapeWorldPosition(c), c.transform().Rotation()); }

glm::vec3 ShapeWorldPosition(const Collider& c) { return c.transform().TransformPoint(c.Shape().center); }

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale) {
  const ColliderShape s = c.Shape();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return std::make_unique<btBoxShape>(ToBt(s.halfExtents * scale));
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius * std::max({scale.x, scale.y, scale.z}));
    case ColliderShape::Kind::Capsule: {
      const int axis = s.direction;
      const float radial = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float radius = s.radius * radial;
      const float cylinder = std::max(0.0f, s.height * scale[axis] - 2.0f * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case ColliderShape::Kind::ConvexHull: {
      if (!s.mesh || s.mesh->vertices.empty()) return nullptr;
      auto hull = std::make_unique<btConvexHullShape>();
      for (const glm::vec3& v : s.mesh->vertices) hull->addPoint(ToBt(v * scale), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  return nullptr;
}

BodyRecord* Simulation::FindBodyRecord(const Collider& c) {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->Parent())
    if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->_record != nullptr)
      return rb->_record;
  return nullptr;
}

}  // namespace engine::physics_detail
