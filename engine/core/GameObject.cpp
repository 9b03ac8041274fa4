// GameObject construction, activation and component attachment. Main thread only.
#include "engine/core/GameObject.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace engine {

// Builds an object around its transform, which sits first in the component list and is also kept
// as a raw pointer for the scene, parent and child lookups. Create and Adopt hand ownership of a
// new object to the current world and return a reference to it. SetActive and Attach update the
// object's own state first and then notify that world, so its callbacks see the new state.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> t) : Object(std::move(name)) {
  _transform = t.get();
  t->_gameObject = this;
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go first so that their handles die with the object.
  _components.clear();
}

GameObject& GameObject::Create(std::string name) { return CreateWith<Transform>(std::move(name)); }

GameObject& GameObject::Adopt(std::unique_ptr<GameObject> object) {
  return World::Current().AdoptObject(std::move(object));
}

Scene GameObject::scene() const {
  const Transform* t = _transform;
  while (t->Parent() != nullptr) t = t->Parent();
  return Scene(t->gameObject()._sceneHandle);
}

void GameObject::SetActive(bool value) {
  // Repeating the current value notifies nobody; once destruction is queued, only switching off
  // gets through.
  if (_activeSelf == value || (value && _destroyQueued)) return;
  _activeSelf = value;
  World::Current().OnActiveChanged(*this);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range(fmt::format("layer {} is out of range; use 0 to 31", layer));
  _layer = layer;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  if (!IsAlive()) throw MissingReferenceError("cannot add a component to a destroyed object");
  // The reference stays valid after the move below, which transfers ownership without relocating
  // the component.
  Component& c = *component;
  c._gameObject = this;
  c.SetName(Name());
  _components.push_back(std::move(component));
  if (_destroyQueued) {
    // No new life on a dying object (see AddComponent): handed back already destroyed.
    c._destroyQueued = true;
    c.MarkDestroyed();
    return;
  }
  World::Current().OnComponentAdded(c);
}

const GameObject* GameObject::ParentObject() const {
  return _transform->Parent() != nullptr ? &_transform->Parent()->gameObject() : nullptr;
}
int GameObject::ChildObjectCount() const { return _transform->ChildCount(); }
GameObject& GameObject::ChildObject(int index) const { return _transform->GetChild(index).gameObject(); }

int GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  int handled = 0;
  // Components() returns a copy, so a handler may add components without disturbing this loop;
  // they miss the current message. Liveness is tested again because an earlier handler may have
  // destroyed a later component.
  for (Component* c : Components())
    if (c->IsAlive() && c->OnMessage(name, arg)) ++handled;
  return handled;
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> out;
  for (const auto& c : _components)
    if (c->IsAlive()) out.push_back(c.get());
  return out;
}

}  // namespace engine
