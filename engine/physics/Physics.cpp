// Physics queries (raycast, overlaps) over the current world's simulation, and the static
// forwarding of gravity and the layer matrix. Main thread only.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Simulation.h"

namespace engine {

using physics_detail::ColliderRecord;
using physics_detail::ObjectInfo;
using physics_detail::Simulation;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Rays without a limit stop here: far beyond any level, near enough for float precision.
constexpr float kFarDistance = 10000.0f;

// Looked up on every call instead of cached, so queries follow whichever world is current.
PhysicsWorld& Current() { return World::Current().System<PhysicsWorld>(); }

// Broadphase-level filter: a body's children are checked one by one once they are hit.
bool MayHit(const btBroadphaseProxy* proxy, uint32_t layerMask, bool queryTriggers) {
  // Bullet's proxy leads to the collision object, whose user pointer holds the engine's record. An
  // object without one cannot be traced to a collider and is skipped.
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
  if (info == nullptr) return false;
  if (info->body != nullptr) return info->solid;
  const Collider& c = *info->collider->collider;
  return (LayerBit(c.gameObject().Layer()) & layerMask) != 0 && (queryTriggers || !info->trigger);
}

// Final check on the single collider that was hit. It is needed because MayHit passes a rigidbody
// on its solid flag alone, without looking at layers. Layer 3 has bit 8, so a mask of 8 accepts
// that layer and no other.
bool Accept(const ColliderRecord* cr, uint32_t layerMask, bool queryTriggers) {
  return cr != nullptr && (LayerBit(cr->collider->gameObject().Layer()) & layerMask) != 0 &&
         (queryTriggers || !cr->trigger);
}

// Keeps the nearest accepted hit of a ray. Bullet compares later candidates with
// m_closestHitFraction, so lowering it on each accepted hit leaves the closest one at the end.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(uint32_t mask, bool triggers) : _mask(mask), _triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, _mask, _triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for no
    // child information.
    const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* cr = Simulation::Resolve(r.m_collisionObject, child);
    // Returning the fraction unchanged lets the ray pass through a rejected collider and still
    // find one behind it.
    if (!Accept(cr, _mask, _triggers)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // A normal in the object's local space is rotated into world space here, so Raycast can use it
    // directly.
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hit = cr;
    return r.m_hitFraction;
  }
  ColliderRecord* hit = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  uint32_t _mask;
  bool _triggers;
};

// Gathers the colliders that touch the probe, each listed once however many contact points it has.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& probe, uint32_t mask, bool triggers)
      : _probe(probe), _mask(mask), _triggers(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayHit(proxy, _mask, _triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*part0*/, int index0,
                           const btCollisionObjectWrapper* w1, int /*part1*/, int index1) override {
    // A positive distance is a gap between the surfaces; exactly zero counts as touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may report the probe on either side, so the other object and its child index must be
    // taken from the same side.
    const bool probeFirst = w0->getCollisionObject() == &_probe;
    const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderRecord* cr = Simulation::Resolve(other, probeFirst ? index1 : index0);
    if (!Accept(cr, _mask, _triggers)) return 0;
    // A box resting on four contact points yields one entry, in the position where it was first
    // found.
    if (std::find(found.begin(), found.end(), cr->collider) == found.end()) found.push_back(cr->collider);
    return 0;
  }
  std::vector<Collider*> found;

 private:
  const btCollisionObject& _probe;
  uint32_t _mask;
  bool _triggers;
};

// Shared path of the sphere and box queries. The transforms are synced before the test, and the
// probe is a local object that is never added to the world, so the query leaves no trace in the
// simulation.
std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, bool triggers) {
  Simulation& sim = Current().Sim();
  sim.MaybeSyncForQuery();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback callback(probe, mask, triggers);
  sim.World().contactTest(&probe, callback);
  // A member is not moved implicitly on return, so std::move avoids copying the vector.
  return std::move(callback.found);
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const RaycastParams& params) {
  const float length = glm::length(params.direction);
  // Written as a negated comparison so that a NaN length is rejected too.
  if (!(length > 1e-12f) || !std::isfinite(length))
    throw std::invalid_argument("Raycast needs a non-zero, finite direction; pass where the ray points");
  // A negative or NaN distance gives no hit instead of an error; zero is allowed.
  if (!(params.maxDistance >= 0)) return std::nullopt;
  Simulation& sim = Current().Sim();
  sim.MaybeSyncForQuery();
  // The default of infinity becomes 10000 here, which keeps the end point finite.
  const float distance = std::min(params.maxDistance, kFarDistance);
  // Unit length makes distances world units: (0, 0, 5) becomes (0, 0, 1).
  const glm::vec3 direction = params.direction / length;
  const btVector3 from = ToBt(params.origin);
  const btVector3 to = ToBt(params.origin + direction * distance);
  RayCallback callback(params.layerMask, params.queryTriggers);
  sim.World().rayTest(from, to, callback);
  if (callback.hit == nullptr) return std::nullopt;
  RaycastHit hit;
  // The fraction is relative to the clamped ray: 0.25 of a 200 unit ray is 50.
  hit.distance = callback.m_closestHitFraction * distance;
  hit.point = params.origin + direction * hit.distance;
  // A zero normal is passed on as it is, since normalising it would divide by zero.
  hit.normal = ToGlm(callback.normal.length2() > 0 ? callback.normal.normalized() : callback.normal);
  hit.collider = callback.hit->collider;
  return hit;
}

std::vector<Collider*> Physics::OverlapSphere(const OverlapSphereParams& params) {
  if (params.radius < 0) throw std::invalid_argument("OverlapSphere radius must not be negative");
  btSphereShape shape(params.radius);
  return Overlap(shape, btTransform(btQuaternion::getIdentity(), ToBt(params.center)), params.layerMask,
                 params.queryTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const OverlapBoxParams& params) {
  if (params.halfExtents.x < 0 || params.halfExtents.y < 0 || params.halfExtents.z < 0)
    throw std::invalid_argument("OverlapBox half extents must not be negative");
  btBoxShape shape(ToBt(params.halfExtents));
  // The rotation is normalised here, so callers need not pass a unit quaternion.
  return Overlap(shape, ToBt(params.center, glm::normalize(params.rotation)), params.layerMask, params.queryTriggers);
}

// Both checks build the full overlap list, so they cost as much as the query they wrap.
bool Physics::CheckSphere(const OverlapSphereParams& params) { return !OverlapSphere(params).empty(); }
bool Physics::CheckBox(const OverlapBoxParams& params) { return !OverlapBox(params).empty(); }

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return Current().GetIgnoreLayerCollision(layerA, layerB);
}
glm::vec3 Physics::Gravity() { return Current().Gravity(); }
void Physics::SetGravity(const glm::vec3& value) { Current().SetGravity(value); }
void Physics::SyncTransforms() { Current().SyncTransforms(); }

Physics::QueryBatch::QueryBatch() {
  PhysicsWorld& physics = Current();
  // Must come before suppression starts, because the queries inside the scope rely on this one
  // sync. Transforms moved while it is open need an explicit SyncTransforms to be seen.
  physics.SyncTransforms();
  physics.SuppressAutoSync(true);
}
Physics::QueryBatch::~QueryBatch() {
  // The world may have gone before the scope ends; then there is no setting to restore.
  if (World::HasCurrent())
    if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->SuppressAutoSync(false);
}

}  // namespace engine
