// Character joint settings and registration; the constraint itself is built by the
// simulation when both bodies are in the world. Main thread only.
#include "engine/physics/CharacterJoint.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Stores the joint's settings and enters or leaves the physics world as the component is enabled
// and disabled. Setters never call the world; they raise a version number that shows the settings
// have changed. The destructor removes the joint only if a record is still attached and a world
// still exists.
CharacterJoint::~CharacterJoint() {
  if (_record != nullptr && World::HasCurrent())
    if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveJoint(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
  _connectedBody = Ref<Rigidbody>(body);
  // An anchor given earlier was in the previous body's local space, so it does not carry over to
  // the new one.
  _connectedAnchorSet = false;
  Changed();
}

void CharacterJoint::SetAnchor(const glm::vec3& value) {
  _anchor = value;
  Changed();
}

void CharacterJoint::SetConnectedAnchor(const glm::vec3& value) {
  _connectedAnchor = value;
  _connectedAnchorSet = true;
  Changed();
}

void CharacterJoint::SetAxis(const glm::vec3& value) {
  // A vector this short has no reliable direction. Longer ones are stored as given, without being
  // normalised.
  if (glm::length(value) < 1e-6f)
    throw std::invalid_argument("CharacterJoint axis must not be zero; give the twist direction in local space");
  _axis = value;
  Changed();
}

void CharacterJoint::SetLimited(bool value) {
  _limited = value;
  Changed();
}

void CharacterJoint::SetSwingLimit(float degrees) {
  _swingLimit = degrees;
  Changed();
}

void CharacterJoint::SetTwistLimit(float degrees) {
  _twistLimit = degrees;
  Changed();
}

void CharacterJoint::Changed() { ++_version; }

void CharacterJoint::OnEnable() { World::Current().System<PhysicsWorld>().AddJoint(*this); }

void CharacterJoint::OnDisable() {
  // Uses the lookup that may return null, so disabling does nothing when the physics world is not
  // there.
  if (auto* physics = World::Current().FindSystem<PhysicsWorld>()) physics->RemoveJoint(*this);
}

}  // namespace engine
