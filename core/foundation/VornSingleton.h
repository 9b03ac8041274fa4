// VornSingleton<T>: base of the framework's one-per-application components. T is always the
// concrete subclass, so every T has its own instance slot, quitting flag and live count.
// Depends on engine/core (objects, scene search, tasks) and VornRootForSingletons. Main thread only.
//
// Each T declares `static constexpr std::string_view FullName`: its name with namespaces,
// dot-separated. Framework types use "Vorn.Framework.<Type>" (for instance
// "Vorn.Framework.VornUpdateLoop"); the game's types use the bare type name ("GameLoader").
// Objects made by InstantiateSingleton are named "[VOrn] " + FullName.
#pragma once

#include <string>
#include <string_view>

#include "core/foundation/VornLog.h"
#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornStatics.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"

namespace vorn {

template <class T>
class VornSingleton : public engine::Behaviour {
 public:
  // The singleton: the stored one, else the first active one found in the loaded scenes,
  // else a new object in the active scene (not under the root). While quitting: a warning
  // and the stored value (normally null); nothing is searched or created.
  static T* Instance();
  // True when the quitting flag is clear and a live instance is stored.
  [[nodiscard]] static bool HasInstance() { return !SApplicationIsQuitting && !IsDestroyed(); }
  // True when no instance is stored or the stored one is destroyed.
  [[nodiscard]] static bool IsDestroyed() { return !_sInstance; }
  // Creates the singleton as a new object "[VOrn] " + FullName unless a live one is stored;
  // `root` hangs it under the singleton root.
  static void InstantiateSingleton(bool root);
  // Completes once HasInstance holds, testing at once and then every 10 frames.
  [[nodiscard]] static engine::Task<> WaitInstance();
  // The live count (enables minus destroys), for diagnostics and tests.
  [[nodiscard]] static int LiveCount() { return _count; }
  // Forgets instance, flag and count (tests run many worlds in one process).
  static void ResetForTests() {
    _sInstance = nullptr;
    SApplicationIsQuitting = false;
    _count = 0;
  }

 protected:
  VornSingleton() { RegisterResetOnce(); }

  // Overrides of these five call the base version.
  void Awake() override;
  void Start() override {}
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  // Called once on an instance InstantiateSingleton has just made, before its final name.
  virtual void Instantiated() { VornLog::Log(T::FullName, "Instantiated"); }
  // Makes sure the root exists and hangs the stored instance under it.
  static void ToRootForSingletons();

  // While set, Instance neither searches nor creates; loops may read it to stop at shutdown.
  inline static bool SApplicationIsQuitting = false;

 private:
  static void RegisterResetOnce() {
    if (_resetRegistered) return;
    _resetRegistered = true;
    VornStatics::RegisterReset([] { ResetForTests(); });
  }

  inline static engine::Ref<T> _sInstance;
  inline static int _count = 0;
  inline static bool _resetRegistered = false;
};

template <class T>
T* VornSingleton<T>::Instance() {
  RegisterResetOnce();
  if (SApplicationIsQuitting) {
    engine::Log::Warning(std::string("Приложение закрывается!").append(T::FullName));
    return _sInstance.Get();
  }
  if (!_sInstance) {
    _sInstance = engine::FindObjectOfType<T>();
    InstantiateSingleton(false);
  }
  return _sInstance.Get();
}

template <class T>
void VornSingleton<T>::InstantiateSingleton(bool root) {
  RegisterResetOnce();
  if (_sInstance) return;
  engine::GameObject& go = engine::GameObject::Create(std::string(T::FullName));
  T& created = go.AddComponent<T>();
  _sInstance = &created;
  static_cast<VornSingleton<T>&>(created).Instantiated();
  go.SetName(std::string("[VOrn] ").append(T::FullName));
  if (root) ToRootForSingletons();
}

template <class T>
engine::Task<> VornSingleton<T>::WaitInstance() {
  while (!HasInstance()) co_await engine::DelayFrame(10);
}

template <class T>
void VornSingleton<T>::Awake() {
  if (!_sInstance) _sInstance = static_cast<T*>(this);
}

template <class T>
void VornSingleton<T>::OnEnable() {
  ++_count;
  SApplicationIsQuitting = false;
}

template <class T>
void VornSingleton<T>::OnDestroy() {
  // Whichever instance goes, the slot is cleared; the next Instance read searches again.
  _sInstance = nullptr;
  --_count;
  if (_count <= 0) SApplicationIsQuitting = true;
}

template <class T>
void VornSingleton<T>::OnApplicationQuit() {
  _sInstance = nullptr;
  SApplicationIsQuitting = true;
}

template <class T>
void VornSingleton<T>::ToRootForSingletons() {
  while (!VornRootForSingletons::HasInstance()) VornRootForSingletons::Initialize();
  if (T* instance = _sInstance.Get()) instance->transform().SetParent(VornRootForSingletons::Instance(), true);
}

}  // namespace vorn
