// Component accessors, behaviour enabling and the routine entry points. Main thread only.
#include "engine/core/Component.h"

#include "engine/core/RoutineRunner.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

// Queries are answered by the owning game object, while routines and enable changes go to the
// current world. _gameObject starts null and is dereferenced unchecked, so these calls need an
// attached component.
Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(const std::string& tag) const { return _gameObject->CompareTag(tag); }
bool Component::IsActiveAndEnabled() const { return IsEnabledSelf() && _gameObject->ActiveInHierarchy(); }

Coroutine Component::StartCoroutine(Routine routine) {
  return World::Current().Routines().Start(*this, std::move(routine));
}
void Component::StopCoroutine(const Coroutine& routine) { World::Current().Routines().Stop(routine); }
void Component::StopAllCoroutines() { World::Current().Routines().StopAll(*this); }

void Behaviour::SetEnabled(bool value) {
  // Disabling still goes through once a destroy has begun; only enabling is refused.
  if (_enabled == value || (value && (_destroyQueued || _gameObject->_destroyQueued))) return;
  _enabled = value;
  // The flag is already stored, so hooks run from here see the new state.
  World::Current().OnEnabledChanged(*this);
}

}  // namespace engine
