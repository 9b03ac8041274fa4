// Physics: the static facade over the current world's PhysicsWorld — raycasts, overlap
// queries, the layer collision matrix and gravity. Depends on PhysicsWorld. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

// Every layer bit set: the default query mask.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The mask of a single layer (0..31).
[[nodiscard]] constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

// A ray from origin along direction (need not be unit length; zero is an invalid-argument error).
struct RaycastParams {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};
  float maxDistance = std::numeric_limits<float>::infinity();
  uint32_t layerMask = kAllLayers;
  // False skips trigger colliders.
  bool queryTriggers = true;
};

// The nearest surface a ray met.
struct RaycastHit {
  glm::vec3 point{0, 0, 0};
  // Unit surface normal at the point, facing the ray.
  glm::vec3 normal{0, 0, 0};
  // Distance from the origin along the ray.
  float distance = 0;
  // The collider hit; valid for the current frame (hold it by Ref beyond that).
  Collider* collider = nullptr;
};

struct OverlapSphereParams {
  glm::vec3 center{0, 0, 0};
  float radius = 0.5f;
  uint32_t layerMask = kAllLayers;
  bool queryTriggers = true;
};

struct OverlapBoxParams {
  glm::vec3 center{0, 0, 0};
  glm::vec3 halfExtents{0.5f, 0.5f, 0.5f};
  glm::quat rotation{1, 0, 0, 0};
  uint32_t layerMask = kAllLayers;
  bool queryTriggers = true;
};

// Queries see every enabled collider where its transform is now (they sync first, unless a
// QueryBatch is open). Results list each collider once, in a stable order.
class Physics {
 public:
  // The nearest hit along the ray within maxDistance, or nothing.
  [[nodiscard]] static std::optional<RaycastHit> Raycast(const RaycastParams& params);
  // Colliders that overlap or touch the sphere / box.
  [[nodiscard]] static std::vector<Collider*> OverlapSphere(const OverlapSphereParams& params);
  [[nodiscard]] static std::vector<Collider*> OverlapBox(const OverlapBoxParams& params);
  // True when any collider overlaps the sphere / box.
  [[nodiscard]] static bool CheckSphere(const OverlapSphereParams& params);
  [[nodiscard]] static bool CheckBox(const OverlapBoxParams& params);

  // The layer collision matrix (symmetric; all pairs collide at start). Out-of-range layers
  // are a std::out_of_range error naming the parameter.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layerA, int layerB);

  [[nodiscard]] static glm::vec3 Gravity();
  static void SetGravity(const glm::vec3& value);
  // Brings the simulation up to date with every transform now.
  static void SyncTransforms();

  // Scope for many queries over a scene that does not move meanwhile (a navigation grid
  // scan): syncs once on entry and lets the queries inside skip their own sync.
  class QueryBatch {
   public:
    QueryBatch();
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;
  };
};

}  // namespace engine
