// CharacterJoint: a ball joint between this object's rigidbody and a connected one (or the
// world), with an optional cone limit on swing and twist — the joint of ragdoll bones.
// Depends on Rigidbody and PhysicsWorld. Main thread only.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointRecord;
class Simulation;
}  // namespace physics_detail

// Needs a Rigidbody on the same object; the joint acts while both bodies are in the world.
// Bodies joined together do not collide with each other.
class CharacterJoint : public Behaviour {
 public:
  ~CharacterJoint() override;

  // The body this one hangs from; null pins it to the world at the anchor.
  [[nodiscard]] Rigidbody* ConnectedBody() const { return _connectedBody.Get(); }
  void SetConnectedBody(Rigidbody* body);
  // Pivot in this object's local space.
  [[nodiscard]] const glm::vec3& Anchor() const { return _anchor; }
  void SetAnchor(const glm::vec3& value);
  // Pivot in the connected object's local space. Until set, it is taken from where the
  // anchor lies when the joint first acts (so the bodies stay as they were placed).
  [[nodiscard]] const glm::vec3& ConnectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(const glm::vec3& value);
  // Twist axis in this object's local space (the limits turn about it).
  [[nodiscard]] const glm::vec3& Axis() const { return _axis; }
  void SetAxis(const glm::vec3& value);
  // With limits the joint keeps within SwingLimit of the axis and TwistLimit about it
  // (degrees); without, it is a free ball joint.
  [[nodiscard]] bool Limited() const { return _limited; }
  void SetLimited(bool value);
  [[nodiscard]] float SwingLimit() const { return _swingLimit; }
  void SetSwingLimit(float degrees);
  [[nodiscard]] float TwistLimit() const { return _twistLimit; }
  void SetTwistLimit(float degrees);

  // Enabled, the joint is in the physics world; disabled, deactivated or destroyed, it leaves it.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::Simulation;
  void Changed();

  Ref<Rigidbody> _connectedBody;
  glm::vec3 _anchor{0, 0, 0};
  glm::vec3 _connectedAnchor{0, 0, 0};
  bool _connectedAnchorSet = false;
  glm::vec3 _axis{1, 0, 0};
  bool _limited = true;
  float _swingLimit = 45;
  float _twistLimit = 30;
  unsigned _version = 1;
  physics_detail::JointRecord* _record = nullptr;  // set by the world between OnEnable and OnDisable
};

}  // namespace engine
