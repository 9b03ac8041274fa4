// PhysicsWorld: the world system that owns the Bullet simulation — registration of
// colliders, rigidbodies and joints, the transform sync, the fixed step, contact tracking and
// delivery, the layer collision matrix and the queries behind Physics. Depends on
// engine/core and Bullet (hidden in the .cpp files). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/WorldSystem.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterJoint;
namespace physics_detail {
class Simulation;
}

// Get it with World::Current().System<PhysicsWorld>(). Each fixed step: bring kinematic
// bodies and rigidbody-less colliders to their transforms, simulate one step of
// Time::FixedDeltaTime(), write dynamic bodies back to their transforms, then deliver the
// contacts that began, continued and ended.
//
// Contact rules: a pair of colliders is tracked while any of their contact points is closer
// than a small distance. Trigger hooks fire when at least one of the two is a trigger and at
// least one has a rigidbody (kinematic ones count); collision hooks fire for two
// non-triggers when at least one has a dynamic rigidbody. Colliders of one rigidbody never
// touch each other, nor do bodies joined by a joint. When a collider is disabled, its object
// deactivated or destroyed, its pairs are dropped without an exit hook; a new enter follows
// when it comes back and still touches.
class PhysicsWorld : public WorldSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // Gravity acceleration for every body that uses gravity; (0, -9.81, 0) by default.
  [[nodiscard]] glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& value);

  // Makes a layer pair collide or not (symmetric). Layers are 0..31, else out-of-range.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Bitmask of the layers that collide with `layer`.
  [[nodiscard]] uint32_t LayerCollisionMask(int layer) const;

  // Brings the simulation up to date with every transform; queries call this first.
  void SyncTransforms();
  // While suppressed (nested count), queries skip their sync: for long batches of queries
  // over a scene that does not move between them.
  void SuppressAutoSync(bool suppress);

  void OnFixedStep() override;

  // Internal: the Bullet side, for the physics module's own files.
  [[nodiscard]] physics_detail::Simulation& Sim() { return *_sim; }

  // Registration hooks for the module's components (their OnEnable/OnDisable call these).
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddRigidbody(Rigidbody& body);
  void RemoveRigidbody(Rigidbody& body);
  void AddJoint(CharacterJoint& joint);
  void RemoveJoint(CharacterJoint& joint);

 private:
  std::unique_ptr<physics_detail::Simulation> _sim;
};

}  // namespace engine
