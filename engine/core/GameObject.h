// GameObject: a named node of a scene holding its Transform and components; activation and
// component lookup. Objects are owned by the world; hold them by Ref across frames.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class Transform;
class World;

enum class HideFlags : int { None = 0, HideInHierarchy = 1, DontSave = 52, HideAndDontSave = 61 };

class GameObject : public Object {
 public:
  // Creates an active object at the top of the active scene (or of the scene being built).
  static GameObject& Create(std::string name = "GameObject");
  // Creates an object whose transform is of a Transform subclass (a UI rect, for instance).
  template <class TTransform>
  static GameObject& CreateWith(std::string name) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "CreateWith needs a Transform subclass");
    auto transform = std::make_unique<TTransform>();
    static_cast<Component&>(*transform)._frameHooks = &kFrameHookRunnersOf<TTransform>;
    return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform))));
  }
  ~GameObject() override;

  [[nodiscard]] Transform& transform() const { return *_transform; }
  // The scene this object belongs to (its root's scene).
  [[nodiscard]] Scene scene() const;

  [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
  // Activates or deactivates the object; hooks of the affected subtree run before it returns.
  // Activating an object whose destroy has begun does nothing.
  void SetActive(bool value);

  [[nodiscard]] const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  [[nodiscard]] bool CompareTag(const std::string& tag) const { return _tag == tag; }
  [[nodiscard]] int Layer() const { return _layer; }
  // Layers are 0..31; anything else is an out-of-range error.
  void SetLayer(int layer);
  [[nodiscard]] HideFlags hideFlags() const { return _hideFlags; }
  void SetHideFlags(HideFlags flags) { _hideFlags = flags; }

  // Adds a component; on an active object its Awake and OnEnable run before this returns.
  // An object whose destroy has begun takes no new life: adding on it does nothing, and the
  // component handed back is already destroyed (its handles test false, lookups skip it, no
  // hook runs; its memory lasts until the end of the frame, like any destroyed object's).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // The walks this component joins follow from what its type overrides.
    static_cast<Component&>(*component)._frameHooks = &kFrameHookRunnersOf<T>;
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // First component of the type on this object (destroyed ones excluded), or null.
  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) return t;
    return nullptr;
  }
  // All components of the type on this object, in the order they were added.
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && c->IsAlive()) out.push_back(t);
    return out;
  }
  // This object, then its parents; inactive ones are skipped unless asked for.
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
  // This object and its descendants in pre-order; inactive ones skipped unless asked for.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Sends a named message to every live component of this object, in order; returns how many
  // handled it.
  int SendMessage(std::string_view name, const MessageArg& arg = {});

  // Every live component, in the order added (the Transform first).
  [[nodiscard]] std::vector<Component*> Components() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class Behaviour;
  friend class SceneManagerImpl;
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  static GameObject& Adopt(std::unique_ptr<GameObject> object);
  void Attach(std::unique_ptr<Component> component);
  [[nodiscard]] const GameObject* ParentObject() const;
  [[nodiscard]] int ChildObjectCount() const;
  [[nodiscard]] GameObject& ChildObject(int index) const;
  template <class T, class Visit>
  void WalkPreOrder(bool includeInactive, Visit&& visit) const;

  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  std::string _tag = "Untagged";
  int _layer = 0;
  HideFlags _hideFlags = HideFlags::None;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyQueued = false;  // its destroy has begun
  bool _batchPending = false;   // built in the current hook batch, whose end runs its hooks
  int _sceneHandle = 0;         // meaningful on roots; children follow their root
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go != nullptr; go = go->ParentObject()) {
    if (!includeInactive && !go->ActiveInHierarchy()) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T, class Visit>
void GameObject::WalkPreOrder(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !_activeInHierarchy) return;
  if (!visit(*this)) return;
  for (int i = 0, n = ChildObjectCount(); i < n; ++i) ChildObject(i).template WalkPreOrder<T>(includeInactive, visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  WalkPreOrder<T>(includeInactive, [&](const GameObject& go) {
    if (found == nullptr) found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  WalkPreOrder<T>(includeInactive, [&](const GameObject& go) {
    for (T* c : go.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _gameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/Transform.h"
