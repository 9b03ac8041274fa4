// Rigidbody: makes its object (with the colliders on it and on its children) a simulated
// body — dynamic, or kinematic (moved only by its transform). Forces queue until the next
// fixed step. Depends on engine/core and PhysicsWorld. Main thread only.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class Simulation;
}  // namespace physics_detail

// How AddForce interprets its vector.
enum class ForceMode {
  Force,           // newtons, applied over the next fixed step (mass matters)
  Acceleration,    // metres per second squared over the next step (mass ignored)
  Impulse,         // newton-seconds, applied at once at the next step (mass matters)
  VelocityChange,  // metres per second added at the next step (mass ignored)
};

// Axes the simulation may not move or turn the body along (flags, combine with |).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
[[nodiscard]] constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

// The body's centre of mass is its object's origin; its inertia comes from the box that
// encloses its colliders. Its layer for contacts is its own object's layer.
class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  // Mass in kilograms; values below 1e-7 are raised to it.
  [[nodiscard]] float Mass() const { return _mass; }
  void SetMass(float value);
  // Kinematic bodies follow their transform, push dynamic bodies and ignore forces.
  // Switching resets the velocities.
  [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool value);
  [[nodiscard]] bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool value);
  // Linear and angular drag (per second, as fraction of velocity lost; 0 = none).
  [[nodiscard]] float Drag() const { return _drag; }
  void SetDrag(float value);
  [[nodiscard]] float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float value);
  [[nodiscard]] RigidbodyConstraints Constraints() const { return _constraints; }
  void SetConstraints(RigidbodyConstraints value);
  // Shorthand for the three rotation flags of Constraints.
  [[nodiscard]] bool FreezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool value);

  // World linear velocity (m/s); setting wakes the body. Kinematic bodies report the
  // velocity of their last transform move.
  [[nodiscard]] glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& value);
  // World angular velocity (radians per second).
  [[nodiscard]] glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& value);

  // Queues a force through the centre of mass for the next fixed step (ignored while kinematic).
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // Queues a torque for the next fixed step (ignored while kinematic).
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from `position` with a strength falling linearly to 0 at `radius`; an
  // upwards modifier moves the explosion centre down by that much, lifting the body.
  void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  // Moves the body to a world position / rotation before the next step (kinematic bodies
  // sweep there and push what is in the way; dynamic ones are placed there).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // Puts the body to sleep until something touches it or it is woken.
  void Sleep();
  void WakeUp();
  [[nodiscard]] bool IsSleeping() const;

  // Enabled, the body is in the physics world; disabled, deactivated or destroyed, it leaves it.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::Simulation;
  float _mass = 1;
  bool _isKinematic = false;
  bool _useGravity = true;
  float _drag = 0;
  float _angularDrag = 0.05f;
  RigidbodyConstraints _constraints = RigidbodyConstraints::None;
  // Values kept while no body exists.
  glm::vec3 _velocity{0, 0, 0};
  glm::vec3 _angularVelocity{0, 0, 0};
  // Queued for the next step.
  glm::vec3 _pendingForce{0, 0, 0};
  glm::vec3 _pendingDeltaV{0, 0, 0};
  glm::vec3 _pendingTorque{0, 0, 0};
  glm::vec3 _pendingDeltaW{0, 0, 0};  // angular velocity change
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  glm::vec3 _movePosition{0, 0, 0};
  glm::quat _moveRotation{1, 0, 0, 0};
  physics_detail::BodyRecord* _record = nullptr;  // set by the world between OnEnable and OnDisable
};

}  // namespace engine
