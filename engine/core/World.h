// World: one running game — its objects, scenes, clock, random source, routines, async
// tasks, module systems and the frame loop that calls them in the order of DESIGN.md.
// One world is current at a time; the static facades (Time, Random, SceneManager, Prefs)
// read it. Main thread only, except where a member says otherwise.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class SceneManagerImpl;
class RoutineRunner;
class AsyncScheduler;
struct ResourceCache;
class PrefsStore;

struct WorldOptions {
  // Seconds each frame advances; 0 measures real time between frames.
  float fixedFrameTime = 0;
  uint32_t seed = 1;
  // Folder of shipped assets (resources, sounds, fonts, input maps).
  std::string assetsDir;
  // Folder of the user's saved data; empty keeps the save store unopened.
  std::string dataDir;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; a logic error when none exists.
  [[nodiscard]] static World& Current();
  [[nodiscard]] static bool HasCurrent();
  // True on the thread that created the current world.
  [[nodiscard]] static bool IsMainThread();

  [[nodiscard]] const WorldOptions& Options() const { return _options; }
  [[nodiscard]] TimeState& Clock() { return _time; }
  [[nodiscard]] RandomSource& Rng() { return _random; }
  [[nodiscard]] SceneManagerImpl& Scenes() { return *_scenes; }
  [[nodiscard]] RoutineRunner& Routines() { return *_routines; }
  [[nodiscard]] AsyncScheduler& Async() { return *_async; }
  [[nodiscard]] ResourceCache& Assets() { return *_assets; }
  // The save store in the data folder; null when the world was made without a data folder.
  [[nodiscard]] PrefsStore* Saves() { return _prefs.get(); }

  // Runs one frame: input, fixed steps, first-frame hooks, per-frame hooks, module updates,
  // routines, async tasks, late hooks, rendering, end-of-frame waits, deferred destroys.
  void Step();
  // Runs the given number of frames.
  void Step(int frames);
  // Asks the loop to end after the current frame (any thread).
  void RequestQuit() { _quitRequested = true; }
  [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
  // Application-quit hooks on every live behaviour, then destroy hooks on every object.
  // Runs once; the destructor calls it when nobody did.
  void Shutdown();
  // Pause (focus lost) and resume: pause hooks on every live component and system.
  void SetApplicationPause(bool paused);
  [[nodiscard]] bool IsPaused() const { return _paused; }

  // Queues an object for destruction at the end of the frame (after `delay` seconds of game
  // time when given). Destroying twice is harmless.
  void Destroy(Object& object, float delay = 0);
  // Destroys at once: disable hooks, then destroy hooks, then the handles die. Objects that
  // hooks parent under a dying one get their hooks and go with it; a dying object moved away
  // by a hook goes as well. For scene unloads and shutdown; game code uses Destroy, which is
  // deferred, while a walk is running.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);
  // Marks a root object to survive scene loads and unloads.
  void DontDestroyOnLoad(GameObject& object);

  // The module system of type T, created on first use; systems are called in creation order.
  template <class T>
  T& System() {
    auto it = _systemIndex.find(typeid(T));
    if (it != _systemIndex.end()) return static_cast<T&>(*_systems[it->second]);
    _systems.push_back(std::make_unique<T>());
    _systemIndex.emplace(typeid(T), _systems.size() - 1);
    return static_cast<T&>(*_systems.back());
  }
  // The module system of type T when it exists, else null.
  template <class T>
  T* FindSystem() {
    auto it = _systemIndex.find(typeid(T));
    return it == _systemIndex.end() ? nullptr : static_cast<T*>(_systems[it->second].get());
  }

  // Every live object, in creation order (objects queued for destruction included).
  [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& Objects() const { return _objects; }
  // First active component of type T in the loaded scenes, in object creation order.
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // Hook batches: objects built inside a batch get their creation and enable hooks when the
  // outermost batch ends, parent before child, components in the order added. Objects that
  // existed before the batch switch (activate, enable, re-parent) with their hooks at once.
  void BeginBatch();
  void EndBatch();

  // Called by GameObject and Component; not for game code.
  GameObject& AdoptObject(std::unique_ptr<GameObject> object);
  void OnComponentAdded(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  [[nodiscard]] bool InBatch() const { return _batchDepth > 0; }

 private:
  struct PendingDestroy {
    Ref<Object> object;
    double atTime;
  };
  void RunFixedStep();
  void ForEachSystem(void (WorldSystem::*hook)());
  // One walk per walked hook (FixedUpdate, Update, LateUpdate), holding only the components
  // whose class overrides it, in the order they were enabled. Removal empties a slot; the
  // walk is compacted from its first hole when no pass over it is running. Each entry keeps
  // its type's runner and whether it has started, so a pass reads only the list until it
  // calls, and a run of one type in a row is called without a virtual lookup.
  struct Walk {
    std::vector<FrameHookEntry> list;
    size_t firstHole = SIZE_MAX;
    bool running = false;
  };
  static constexpr size_t kFixedWalk = 0, kUpdateWalk = 1, kLateWalk = 2, kWalkCount = 3;
  void RunStarts();
  template <size_t W>
  void RunWalk();
  void CompactWalk(size_t w);
  [[nodiscard]] static bool CanComeToLife(const Component& c);
  static void CollectJoining(GameObject& root, std::vector<GameObject*>& out);
  void Activate(Component& c);
  void Deactivate(Component& c);
  void ApplyHierarchyActivity(GameObject& root);
  void RunDeferredDestroys();
  void ReleaseDestroyed();
  void ReleaseObjects(const std::vector<GameObject*>& objects);
  [[nodiscard]] size_t IndexOfObject(const GameObject& object) const;
  void CallGuarded(Component& c, void (Component::*hook)());
  void Register(Component& c);
  void Unregister(Component& c);
  void MarkStarted(Component& c);

  WorldOptions _options;
  TimeState _time;
  RandomSource _random;
  std::unique_ptr<SceneManagerImpl> _scenes;
  std::unique_ptr<RoutineRunner> _routines;
  std::unique_ptr<AsyncScheduler> _async;
  std::unique_ptr<ResourceCache> _assets;
  std::unique_ptr<PrefsStore> _prefs;
  std::vector<std::unique_ptr<WorldSystem>> _systems;
  std::unordered_map<std::type_index, size_t> _systemIndex;

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::array<Walk, kWalkCount> _walks;
  // What was destroyed since the last release, so the frame's end frees just these: objects,
  // and components destroyed on their own (those of a destroyed object go with it).
  std::vector<GameObject*> _destroyedObjects;
  std::vector<Component*> _destroyedComponents;
  std::vector<Component*> _pendingStarts;
  std::vector<PendingDestroy> _pendingDestroys;
  int _batchDepth = 0;
  std::vector<GameObject*> _batchObjects;
  std::vector<Component*> _batchComponents;

  std::chrono::steady_clock::time_point _lastFrame;
  bool _firstFrame = true;
  bool _quitRequested = false;
  bool _shutDown = false;
  bool _paused = false;
  std::thread::id _mainThread;
};

// Destroys an object at the end of the frame (see World::Destroy).
void Destroy(Object& object, float delay = 0);
template <class T>
void Destroy(const Ref<T>& object, float delay = 0) {
  if (T* p = object.Get()) Destroy(*p, delay);
}
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Current().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (const auto& go : _objects) {
    if (!go->IsAlive() || (!includeInactive && !go->ActiveInHierarchy())) continue;
    if (!go->scene().IsLoaded()) continue;
    if (T* c = go->template GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& go : _objects) {
    if (!go->IsAlive() || (!includeInactive && !go->ActiveInHierarchy())) continue;
    if (!go->scene().IsLoaded()) continue;
    for (T* c : go->template GetComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace engine
