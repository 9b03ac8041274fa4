// Rigidbody settings, velocities, queued forces and sleep. Settings reach the Bullet body at
// once while the body exists; forces wait for the next fixed step. Main thread only.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Simulation.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {
// Keeps a body's settings in its own fields and copies them to Bullet while _record is set, which
// holds from registration in OnEnable to removal in OnDisable. Mass and kinematic changes go
// through RebuildMass, while drag, move requests and queued forces wait in fields until SyncBody
// takes them. Removal saves the Bullet velocities back into the fields, so a body that is enabled
// again carries on with them.
constexpr float kMinMass = 1e-7f;

btVector3 LinearFactor(RigidbodyConstraints c) {
  return {HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}
btVector3 AngularFactor(RigidbodyConstraints c) {
  return {HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
          HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}
}  // namespace

Rigidbody::~Rigidbody() {
  // A null _record means the body was never registered or has already left; Simulation's
  // destructor also clears it, so a component outliving the simulation stops here.
  if (_record != nullptr && World::HasCurrent())
    if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float value) {
  // Never zero, because AddForce divides by the mass and Bullet treats zero mass as immovable; NaN
  // also ends up as the minimum.
  _mass = std::max(kMinMass, value);
  if (_record != nullptr) World::Current().System<PhysicsWorld>().Sim().RebuildMass(*_record, false);
}

void Rigidbody::SetIsKinematic(bool value) {
  if (_isKinematic == value) return;
  _isKinematic = value;
  _velocity = _angularVelocity = {0, 0, 0};
  if (_record != nullptr) World::Current().System<PhysicsWorld>().Sim().RebuildMass(*_record, true);
}

void Rigidbody::SetUseGravity(bool value) {
  _useGravity = value;
  if (_record == nullptr) return;
  btRigidBody& b = *_record->body;
  if (value) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet's setGravity on the world passes over bodies with the disable flag, so this body may
    // hold an outdated value and needs the current one.
    b.setGravity(ToBt(World::Current().System<PhysicsWorld>().Gravity()));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  b.activate(true);
}

void Rigidbody::SetDrag(float value) { _drag = std::max(0.0f, value); }
void Rigidbody::SetAngularDrag(float value) { _angularDrag = std::max(0.0f, value); }

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  _constraints = value;
  if (_record == nullptr) return;
  _record->body->setLinearFactor(LinearFactor(value));
  _record->body->setAngularFactor(AngularFactor(value));
}

void Rigidbody::SetFreezeRotation(bool value) {
  const auto bits = static_cast<uint32_t>(_constraints);
  // Only the rotation bits (112) change: with FreezePositionX (2) set, true gives 114 and false
  // gives 2 again.
  const auto rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  SetConstraints(static_cast<RigidbodyConstraints>(value ? bits | rotation : bits & ~rotation));
}

glm::vec3 Rigidbody::Velocity() const {
  if (_record == nullptr) return _velocity;
  // A kinematic body's velocity is computed only when first read; without this call Bullet would
  // return an older one.
  physics_detail::Simulation::SettleVelocity(*_record);
  return ToGlm(_record->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const glm::vec3& value) {
  _velocity = value;
  if (_record == nullptr || _isKinematic) return;
  _record->body->setLinearVelocity(ToBt(value));
  _record->body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
  if (_record == nullptr) return _angularVelocity;
  physics_detail::Simulation::SettleVelocity(*_record);
  return ToGlm(_record->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const glm::vec3& value) {
  _angularVelocity = value;
  if (_record == nullptr || _isKinematic) return;
  _record->body->setAngularVelocity(ToBt(value));
  _record->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (_isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _pendingForce += force;
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass, so multiplying here cancels that: mass 2 and
      // acceleration 5 queue 10, which gives 5 again.
      _pendingForce += force * _mass;
      break;
    case ForceMode::Impulse:
      _pendingDeltaV += force / _mass;
      break;
    case ForceMode::VelocityChange:
      _pendingDeltaV += force;
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (_isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
      _pendingTorque += torque;
      break;
    case ForceMode::Impulse:
      // Angular impulses need the inertia, which only the body knows: apply at once when it exists.
      if (_record != nullptr) {
        _record->body->applyTorqueImpulse(ToBt(torque));
        _record->body->activate(true);
      }
      break;
    case ForceMode::Acceleration:
      // The inertia is not known here, so the velocity change over one step is queued instead: 10
      // at a step of 0.02 adds 0.2.
      _pendingDeltaW += torque * Time::FixedDeltaTime();
      break;
    case ForceMode::VelocityChange:
      _pendingDeltaW += torque;
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // Lowering the centre alters distance as well as direction: a body 3 to the side with modifier 4
  // is 5 away, so force 100 and radius 10 give 50 along (0.6, 0.8, 0).
  const glm::vec3 centre = position - glm::vec3(0, upwardsModifier, 0);
  const glm::vec3 offset = transform().Position() - centre;
  const float distance = glm::length(offset);
  if (radius > 0 && distance > radius) return;
  // A radius of zero or less means full strength at any distance.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  const glm::vec3 direction = distance > 1e-6f ? offset / distance : glm::vec3(0, 1, 0);
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
  // The last request before a sync wins; SyncBody writes it to the transform and clears the flag.
  _movePosition = position;
  _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  _moveRotation = rotation;
  _hasMoveRotation = true;
}

void Rigidbody::Sleep() {
  if (_record == nullptr || _isKinematic) return;
  btRigidBody& b = *_record->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (_record != nullptr) _record->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return _record != nullptr && !_isKinematic && _record->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() { World::Current().System<PhysicsWorld>().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveRigidbody(*this);
}

}  // namespace engine

namespace engine::physics_detail {
// ConfigureMass sets the factors through these two whenever it runs, since the helpers above are
// local to this file.
btVector3 RigidbodyLinearFactor(const Rigidbody& rb) { return LinearFactor(rb.Constraints()); }
btVector3 RigidbodyAngularFactor(const Rigidbody& rb) { return AngularFactor(rb.Constraints()); }
}  // namespace engine::physics_detail
