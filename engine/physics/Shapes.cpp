// Bullet shapes from collider descriptions, and where a collider's shape sits in the world.
// Main thread only.
#include <algorithm>
#include <optional>
#include <vector>

#include <glm/common.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Simulation.h"

namespace engine::physics_detail {
namespace {
// Hulls get a thin margin: Bullet adds it outside the points, so the default would make them
// visibly fatter than their mesh.
constexpr float kHullMargin = 0.01f;

// The scaled vertices with repeats left out, in the order they first appear. A mesh repeats a
// position for every face that meets there (with that face's normal), and a hull's support
// search visits every point it is given.
std::vector<glm::vec3> DistinctPoints(const std::vector<glm::vec3>& vertices, const glm::vec3& scale) {
  std::vector<glm::vec3> scaled;
  scaled.reserve(vertices.size());
  for (const glm::vec3& v : vertices) scaled.push_back(v * scale);
  const auto less = [&](size_t a, size_t b) {
    const glm::vec3& p = scaled[a];
    const glm::vec3& q = scaled[b];
    if (p.x != q.x) return p.x < q.x;
    if (p.y != q.y) return p.y < q.y;
    if (p.z != q.z) return p.z < q.z;
    return a < b;
  };
  std::vector<size_t> order(scaled.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), less);
  std::vector<size_t> firsts;
  for (size_t k = 0; k < order.size(); ++k)
    if (k == 0 || scaled[order[k]] != scaled[order[k - 1]]) firsts.push_back(order[k]);
  std::sort(firsts.begin(), firsts.end());
  std::vector<glm::vec3> points;
  points.reserve(firsts.size());
  for (size_t i : firsts) points.push_back(scaled[i]);
  return points;
}

// The half extents when the points are exactly the eight corners of a box centred on the origin
// with its faces along the axes (a box mesh's hull).
std::optional<glm::vec3> CentredBox(const std::vector<glm::vec3>& points) {
  if (points.size() != 8) return std::nullopt;
  const glm::vec3 half = glm::abs(points.front());
  if (half.x <= 0 || half.y <= 0 || half.z <= 0) return std::nullopt;
  // Eight distinct points, each with every coordinate at plus or minus the half extent, are the
  // eight corners.
  for (const glm::vec3& p : points)
    if (glm::abs(p) != half) return std::nullopt;
  return half;
}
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
      const std::vector<glm::vec3> points = DistinctPoints(s.mesh->vertices, scale);
      if (auto box = CentredBox(points)) {
        // The hull of a box's corners, grown by the margin, is the box itself grown by the same
        // margin: Bullet's box keeps its margin inside its extents, so with the corners as its
        // inner extents it spans the same space, and box pairs take Bullet's box-box test.
        auto shape = std::make_unique<btBoxShape>(ToBt(*box + glm::vec3(kHullMargin)));
        shape->setMargin(kHullMargin);
        shape->setImplicitShapeDimensions(ToBt(*box));
        return shape;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const glm::vec3& v : points) hull->addPoint(ToBt(v), false);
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
