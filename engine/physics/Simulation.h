// Simulation: the Bullet side of PhysicsWorld — the dynamics world, one record per enabled
// collider, rigidbody and joint, the transform sync (which hands Bullet only what moved),
// contact tracking and queries. Internal to engine/physics (game code uses PhysicsWorld and
// Physics). Main thread only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {
class Collider;
class Transform;
class Rigidbody;
class CharacterJoint;
class GameObject;
}  // namespace engine

namespace engine::physics_detail {

struct ColliderRecord;
struct BodyRecord;

// What the broadphase filter needs to know about a Bullet object, reachable through its
// user pointer.
struct ObjectInfo {
  ColliderRecord* collider = nullptr;  // set for a collider's own object
  BodyRecord* body = nullptr;          // set for a rigidbody's object
  const void* rigidbodyKey = nullptr;  // the rigidbody the object belongs to, if any
  bool trigger = false;
  bool dynamic = false;
  bool solid = true;        // false for a rigidbody with no solid collider (a stand-in shape)
  bool aabbQueued = false;  // waits in the world's list of objects to re-box
  int kinematicSaves = 0;   // steps at which a kinematic body's velocity is still to be computed
  // What the proxy's filter was last made from (the layer, solidity and the layer matrix's
  // version); -1 until checked after the object entered the world.
  int filteredLayer = -1;
  bool filteredSolid = false;
  uint64_t filteredMasks = 0;
};

// A collider's Bullet side. Non-trigger colliders of a rigidbody are its body's shape (or children
// of its compound); every other collider owns a collision object of its own.
struct ColliderRecord {
  Collider* collider = nullptr;
  uint64_t sequence = 0;  // grows with each registration: the order of the world's list
  // The collider's object and transform, which never change: the sync reads them for every
  // collider at every step without going through the collider.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  glm::vec3 center{0, 0, 0};  // the shape's centre when `shape` was built
  std::unique_ptr<btCollisionShape> shape;
  uint64_t shapeVersion = 0;
  glm::vec3 builtScale{-1, -1, -1};
  bool placed = false;             // either a part of `part` or `object` is in the world
  BodyRecord* part = nullptr;      // compound this shape is a child of
  BodyRecord* attached = nullptr;  // the rigidbody found for it (part or not)
  bool trigger = false;
  std::unique_ptr<btCollisionObject> object;  // when standalone
  ObjectInfo info;
  // The parents of the collider's transform (nearest first) when its placement was decided.
  // While they stay and no body registers or leaves on them or on the collider's own object,
  // the attached body is unchanged.
  std::vector<const Transform*> parents;
  uint64_t parentsCheckedAt = 0;  // the hierarchy's version when `parents` was last found current
  // The lossy scale of `transform` last found, and the transform's world stamp then (0: none).
  glm::vec3 seenScale{1, 1, 1};
  uint32_t scaleStamp = 0;
  // The pose last given to `object`, and the transform's world stamp it was taken at (0: none).
  glm::vec3 posedAt{0, 0, 0};
  glm::quat posedRotation{1, 0, 0, 0};
  uint32_t posedStamp = 0;
  bool arrived = false;  // `object` entered the world since the last sync
};

// A rigidbody's Bullet side: a body whose shape is its one solid collider's, when that is a
// primitive at the body's origin, or else a compound of its solid colliders.
struct BodyRecord {
  Rigidbody* rigidbody = nullptr;
  const Transform* owner = nullptr;  // the rigidbody's transform, only ever compared
  GameObject* gameObject = nullptr;  // the rigidbody's object and transform, which never change
  Transform* transform = nullptr;
  std::unique_ptr<btCompoundShape> compound;  // null while the body has a bare shape or none
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> parts;
  std::vector<ColliderRecord*> attachedColliders;  // every collider whose `attached` is this body
  std::vector<ColliderRecord*> children;           // parts with geometry, by compound child index
  bool partsDirty = true;
  bool inWorld = false;
  // Some part sits on another object than the body's, so it may move relative to the body.
  bool foreignParts = false;
  // Awake after the last step: a dynamic body that fell asleep in a step is re-boxed once more.
  bool wasAwake = false;
  // The transform's pose as last seen by the simulation (to notice moves and teleports), and
  // the transform's world stamp it was read at (0: none).
  glm::vec3 seenPosition{0, 0, 0};
  glm::quat seenRotation{1, 0, 0, 0};
  uint32_t seenStamp = 0;
  // A kinematic body's last saved move, whose velocity is computed when first read.
  btTransform movedFrom, movedTo;
  float movedStep = 0;
  bool velocityPending = false;
  // The drags and step the Bullet damping was last computed for.
  float dampedDrag = -1, dampedAngularDrag = -1, dampedStep = -1;
  ObjectInfo info;
};

struct JointRecord {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;
  unsigned version = 0;
};

// A pair of colliders touching in the last step, keyed by their instance ids (a < b).
struct TouchingPair {
  int idA = 0, idB = 0;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  bool trigger = false;
  std::vector<ContactPoint> points;  // normals from b towards a
  glm::vec3 impulseOnA{0, 0, 0};
  glm::vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

enum class HookKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

// One touching contact point of a step, between the colliders with ids idA < idB.
struct ContactSample {
  int idA = 0, idB = 0;
  int sequence = 0;  // the order Bullet listed it in
  ColliderRecord* a = nullptr;
  ColliderRecord* b = nullptr;
  ContactPoint point;  // normal from b towards a
  float impulse = 0;
};

// A contact hook collected after a step, delivered once all are collected.
struct PendingHook {
  HookKind kind;
  TouchingPair pair;
};

class DynamicsWorld;

class Simulation {
 public:
  Simulation();
  ~Simulation();

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void AddJoint(CharacterJoint& j);
  void RemoveJoint(CharacterJoint& j);

  // Computes a kinematic body's velocity from its last saved move, if not done yet; every read of
  // a body's velocity comes after this.
  static void SettleVelocity(BodyRecord& br);
  // Applies a kinematic/dynamic switch or a mass change to a body at once.
  void RebuildMass(BodyRecord& br, bool kindChanged);
  // World gravity, applied to every body that uses it.
  void SetGravity(const glm::vec3& value);

  void Sync();
  void MaybeSyncForQuery();
  void Step(float dt);
  void DeliverContacts();

  glm::vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMasks{};
  uint64_t layerMasksVersion = 1;  // grows with every change of layerMasks
  int suppressSync = 0;

  btDiscreteDynamicsWorld& World();
  [[nodiscard]] const std::vector<std::unique_ptr<ColliderRecord>>& Colliders() const { return _colliders; }
  // The collider behind a Bullet object and a compound child index.
  static ColliderRecord* Resolve(const btCollisionObject* object, int childIndex);
  // The registered rigidbody nearest to a collider (its object, then its parents).
  static BodyRecord* FindBodyRecord(const Collider& c);

 private:
  void PlaceCollider(ColliderRecord& cr, BodyRecord* attached);
  void UnplaceCollider(ColliderRecord& cr);
  void BuildShape(ColliderRecord& cr, const glm::vec3& scale);
  void RebuildCompound(BodyRecord& br);
  [[nodiscard]] static bool IsBareShape(const BodyRecord& br);
  void ConfigureMass(BodyRecord& br);
  void AddBodyToWorld(BodyRecord& br);
  void RemoveBodyFromWorld(BodyRecord& br);
  void SyncBody(BodyRecord& br, float dt);
  void SyncParts(BodyRecord& br, const glm::vec3& p, const glm::quat& q);
  void SyncStandalone(ColliderRecord& cr);
  [[nodiscard]] bool PlacementHolds(ColliderRecord& cr, glm::vec3& scale) const;
  [[nodiscard]] bool BodyChangedOn(const Transform* t) const;
  void RememberPlacement(ColliderRecord& cr);
  void RemoveObject(btCollisionObject& object);
  void SyncFilter(btCollisionObject& object, int layer, bool solid);
  void SyncJoint(JointRecord& jr);
  void DropConstraint(JointRecord& jr);
  void DropConstraintsOf(const BodyRecord* br);
  void WriteBack();
  void CollectContacts();
  void DropPairsOf(int colliderId);

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btOverlapFilterCallback> _filter;
  std::unique_ptr<DynamicsWorld> _world;
  btSphereShape _standIn{0.05f};
  // Transforms whose object had a rigidbody register or leave since the last placement pass:
  // colliders on them or below them look their body up again. Never dereferenced.
  std::vector<const Transform*> _bodyChanges;

  std::vector<std::unique_ptr<ColliderRecord>> _colliders;  // in the order of registration
  uint64_t _nextSequence = 0;
  std::vector<std::unique_ptr<BodyRecord>> _bodies;
  std::vector<std::unique_ptr<JointRecord>> _joints;

  // The pairs touching after the last step, by (idA, idB); the next list is built in the spare.
  std::vector<TouchingPair> _touching;
  std::vector<TouchingPair> _touchingNext;
  std::vector<ContactSample> _samples;
  std::vector<PendingHook> _pending;
};

// glm <-> Bullet conversions.
inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Linear and angular factors from a rigidbody's constraint flags.
btVector3 RigidbodyLinearFactor(const Rigidbody& rb);
btVector3 RigidbodyAngularFactor(const Rigidbody& rb);

// World pose of a collider's shape: its object's rotation, positioned at the scaled centre.
btTransform ShapeWorldPose(const Collider& c);
// Where that pose is positioned.
glm::vec3 ShapeWorldPosition(const Collider& c);
// Bullet shape for a collider's geometry at an absolute scale.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale);

}  // namespace engine::physics_detail
