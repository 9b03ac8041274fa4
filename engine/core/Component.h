// Component and Behaviour: the parts attached to game objects and the lifecycle hooks the
// world calls on them. The world drives every hook on the main thread only.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Coroutine;
class Routine;
class Collider;
struct Collision;

// Argument of a named message (animation events, SendMessage).
using MessageArg = std::variant<std::monostate, int, float, std::string>;

// Something attached to a game object. Every component receives the lifecycle hooks; only
// behaviours can be switched off.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  // The object this component is attached to (alive as long as the component).
  [[nodiscard]] GameObject& gameObject() const { return *_gameObject; }
  [[nodiscard]] Transform& transform() const;
  // The object's tag and name, for convenience.
  [[nodiscard]] const std::string& Tag() const;
  [[nodiscard]] bool CompareTag(const std::string& tag) const;
  // True when the component is enabled (always for plain components).
  [[nodiscard]] virtual bool IsEnabledSelf() const { return true; }
  // True when enabled and its object is active in the hierarchy.
  [[nodiscard]] bool IsActiveAndEnabled() const;

  // Component lookup, forwarded to the object.
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;

  // Lifecycle hooks, called by the world (see DESIGN.md "Lifecycle").
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}

  // Contacts, delivered by the physics module on the main thread during the fixed step to the
  // components of the collider's object (and of its rigidbody's object).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // A particle system of this object stopped (when its stop action asks for the callback).
  virtual void OnParticleSystemStopped() {}
  // A named message (an animation event, SendMessage); returns true when handled.
  virtual bool OnMessage(std::string_view /*name*/, const MessageArg& /*arg*/) { return false; }

  // Routines owned by this component (stopped when its object is deactivated or destroyed).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;
  GameObject* _gameObject = nullptr;
  bool _awoken = false;
  bool _started = false;
  bool _enableDelivered = false;  // OnEnable ran and OnDisable has not yet
  bool _destroyQueued = false;    // its own destroy has begun
  bool _batchPending = false;     // added in the current hook batch, whose end runs its hooks
  const FrameHookRunners* _frameHooks = &kAnyFrameHookRunners;  // its walks; all unless its type said
  int _walkSlots[3] = {-1, -1, -1};                             // index in each of the world's walks, -1 when absent
};

// A component that can be enabled and disabled; disabled behaviours get no per-frame hooks.
class Behaviour : public Component {
 public:
  [[nodiscard]] bool Enabled() const { return _enabled; }
  // Switching runs OnEnable/OnDisable at once when the object is active. Enabling a
  // behaviour, or one on an object, whose destroy has begun does nothing.
  void SetEnabled(bool value);
  [[nodiscard]] bool IsEnabledSelf() const override { return _enabled; }

 private:
  bool _enabled = true;
};

}  // namespace engine

// Component's lookup templates are defined after GameObject.
#include "engine/core/GameObject.h"
