// VornSceneManager: request bookkeeping over the engine's asynchronous scene loads; the
// engine's notifications complete the requests. Depends on engine/core scenes and log.
// Main thread only.
#include "core/startup/VornSceneManager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/foundation/VornLog.h"
#include "core/foundation/VornStatics.h"
#include "engine/core/Log.h"
#include "engine/core/TextCompare.h"
#include "engine/core/World.h"

namespace vorn {
namespace {

// Turns scene load and unload requests into engine calls and runs the callers' callbacks once the
// engine reports the result. One process-wide record holds the pending requests, the loaded scenes
// and the public events. A request enters its list before the engine is called, later requests
// with the same key join it, and the engine's notification takes it out and runs its callbacks.
// Init has to run for the current world first, because it alone subscribes the handlers that
// complete requests.
template <class Callback>
struct Pending {
  std::string key;
  std::vector<Callback> callbacks;
};

struct State {
  // Init only compares this address with the current world's manager; it is not used to reach the
  // scenes.
  const engine::SceneManagerImpl* scenes = nullptr;  // the world whose notifications we follow
  std::vector<engine::Scene> additiveScenes;
  // Insertion-ordered, as the path match walks requests in the order they were made.
  std::vector<Pending<VornSceneManager::LoadCallback>> loadRequests;
  std::vector<Pending<VornSceneManager::UnloadCallback>> unloadCallbacks;
  engine::Event<std::string, engine::LoadSceneMode> sceneLoadCompleted;
  engine::Event<std::string> sceneUnloadCompleted;
  engine::Event<engine::Scene, engine::Scene> activeSceneChanged;
  bool resetRegistered = false;
};

// Built on the first call and kept for the life of the process, so its contents outlast a world
// unless ResetForTests clears them.
State& S() {
  static State state;
  return state;
}

template <class Callback>
typename std::vector<Pending<Callback>>::iterator FindKey(std::vector<Pending<Callback>>& list,
                                                          const std::string& key) {
  return std::find_if(list.begin(), list.end(), [&](const Pending<Callback>& p) { return p.key == key; });
}

// Takes a request out before its callbacks run, so a callback may make a new request of the
// same kind for the same name without landing in the list being walked.
template <class Callback>
std::vector<Callback> TakeOut(std::vector<Pending<Callback>>& list,
                              typename std::vector<Pending<Callback>>::iterator it) {
  std::vector<Callback> callbacks = std::move(it->callbacks);
  list.erase(it);
  return callbacks;
}

// The search resumes at the cut, so a match formed across it from earlier characters stays: taking
// "ab" out of "aabb" leaves "ab". An empty `what` returns early, because it would be found at the
// same place forever.
std::string RemoveAll(std::string text, const std::string& what) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

}  // namespace

bool VornSceneManager::KeyNamesScenePath(const std::string& key, const std::string& scenePath) {
  // A bare "Level" does not name "Assets/Scenes/Level.scene": the rest is "Assets/Scenes/.scene",
  // which is neither accepted form.
  const std::string rest = RemoveAll(scenePath, key);
  return engine::EqualsIgnoreCase(rest, engine::kSceneFileExtension) ||
         engine::EqualsIgnoreCase(rest, std::string("Assets/").append(engine::kSceneFileExtension));
}

void VornSceneManager::Init() {
  State& s = S();
  // ResetForTests leaves this flag set, so the reset is registered once per process, however many
  // worlds are set up.
  if (!s.resetRegistered) {
    s.resetRegistered = true;
    VornStatics::RegisterReset([] { ResetForTests(); });
  }
  engine::SceneManagerImpl& scenes = engine::World::Current().Scenes();
  // A second call for the same world stops here, so the handlers are not added to its
  // notifications again.
  if (s.scenes == &scenes) {
    Log("Init");
    return;
  }
  s.scenes = &scenes;
  scenes.sceneLoaded.Add(&VornSceneManager::AdditiveSceneLoaded);
  scenes.sceneUnloaded.Add(&VornSceneManager::SceneUnloadComplete);
  scenes.activeSceneChanged.Add(&VornSceneManager::SceneManagerOnactiveSceneChanged);
}

void VornSceneManager::LoadAdditively(const std::string& sceneName, LoadCallback callback, bool notLoadIfLoaded) {
  State& s = S();
  if (notLoadIfLoaded) {
    if (auto open = GetSceneIfOpen(sceneName)) {
      if (callback) callback(*open);
      return;
    }
  }
  // Keys are compared exactly, so "Level" and "Scenes/Level" are two requests, each with its own
  // engine load. A joining call starts no load, even with an empty callback.
  if (auto it = FindKey(s.loadRequests, sceneName); it != s.loadRequests.end()) {
    if (callback) it->callbacks.push_back(std::move(callback));
    return;
  }
  Pending<LoadCallback> request{sceneName, {}};
  if (callback) request.callbacks.push_back(std::move(callback));
  // Recorded before the engine call, so the request is already there for a notification to find.
  // It is kept even without callbacks, so that later requests can join it.
  s.loadRequests.push_back(std::move(request));
  try {
    engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
  } catch (const std::exception& e) {
    // Nothing will ever complete this request: drop it so later requests start a fresh load.
    if (auto it = FindKey(s.loadRequests, sceneName); it != s.loadRequests.end()) s.loadRequests.erase(it);
    // The dropped request's callbacks do not run; this log line is the only report of the failure.
    engine::Log::Error(
        fmt::format("the scene '{}' cannot be loaded: {}; register it with the content first", sceneName, e.what()));
  }
}

void VornSceneManager::Unload(const std::string& sceneName, UnloadCallback callback) {
  StartUnload(sceneName, std::move(callback), engine::Scene());
}

void VornSceneManager::Unload(engine::Scene scene, UnloadCallback callback) {
  // Checked before the pending list, so a scene that is no longer loaded gets its callback at once
  // instead of joining an unload.
  if (!scene.IsLoaded()) {
    if (callback) callback();
    return;
  }
  StartUnload(scene.Name(), std::move(callback), scene);
}

// Requests are keyed by name even when a handle is given, because SceneUnloadComplete looks them
// up by the scene's name.
void VornSceneManager::StartUnload(const std::string& name, UnloadCallback callback, engine::Scene exact) {
  State& s = S();
  if (auto it = FindKey(s.unloadCallbacks, name); it != s.unloadCallbacks.end()) {
    if (callback) it->callbacks.push_back(std::move(callback));
    return;
  }
  Pending<UnloadCallback> request{name, {}};
  // Copied, not moved: the path for a scene that is not open still calls `callback` at the end.
  if (callback) request.callbacks.push_back(callback);
  s.unloadCallbacks.push_back(std::move(request));

  const bool byHandle = exact.IsValid();
  // Drops the first matching record only, before the engine reports the unload: with A, B, A
  // recorded, unloading A by name leaves B, A.
  auto recorded = std::find_if(s.additiveScenes.begin(), s.additiveScenes.end(),
                               [&](const engine::Scene& sc) { return byHandle ? sc == exact : sc.Name() == name; });
  if (recorded != s.additiveScenes.end()) s.additiveScenes.erase(recorded);

  const bool open = byHandle ? exact.IsLoaded() : GetSceneIfOpen(name).has_value();
  if (open) {
    if (byHandle) {
      engine::SceneManager::UnloadSceneAsync(exact);
    } else {
      engine::SceneManager::UnloadSceneAsync(name);
    }
    return;
  }
  // No notification will complete this request, so it is removed here, and before the callback
  // runs, so that a callback unloading the same name starts a new request.
  s.unloadCallbacks.erase(FindKey(s.unloadCallbacks, name));
  if (callback) callback();
}

std::optional<engine::Scene> VornSceneManager::GetSceneIfOpen(const std::string& sceneName) {
  for (int i = 0, n = engine::SceneManager::SceneCount(); i < n; ++i) {
    engine::Scene scene = engine::SceneManager::GetSceneAt(i);
    // Compares the scene's name, not its path, so a path-style key is not matched through the path
    // here.
    if (scene.Name() == sceneName) return scene;
  }
  return std::nullopt;
}

void VornSceneManager::AdditiveSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode) {
  State& s = S();
  s.additiveScenes.push_back(scene);
  // Listeners run while the request is still pending, so a listener that asks for the same key
  // joins it and is served by this same load.
  s.sceneLoadCompleted.Invoke(scene.Name(), mode);
  std::vector<LoadCallback> callbacks;
  if (auto it = FindKey(s.loadRequests, scene.Name()); it != s.loadRequests.end()) {
    callbacks = TakeOut(s.loadRequests, it);
  } else {
    // Reached only when no key equals the scene's name. For "Level" at
    // "Assets/Scenes/Level.scene", a request for "Level" therefore wins over an earlier one for
    // "Scenes/Level", which stays pending.
    auto byPath = std::find_if(s.loadRequests.begin(), s.loadRequests.end(),
                               [&](const Pending<LoadCallback>& p) { return KeyNamesScenePath(p.key, scene.Path()); });
    if (byPath == s.loadRequests.end()) return;
    callbacks = TakeOut(s.loadRequests, byPath);
  }
  for (const auto& callback : callbacks) callback(scene);
}

void VornSceneManager::SceneUnloadComplete(engine::Scene scene) {
  State& s = S();
  s.sceneUnloadCompleted.Invoke(scene.Name());
  auto it = FindKey(s.unloadCallbacks, scene.Name());
  if (it == s.unloadCallbacks.end()) return;
  // The loop walks the list returned by TakeOut, so callbacks may change the pending requests. The
  // scene's record is not touched here; StartUnload has already dropped it.
  for (const auto& callback : TakeOut(s.unloadCallbacks, it)) callback();
}

void VornSceneManager::SceneManagerOnactiveSceneChanged(engine::Scene previous, engine::Scene next) {
  Log(fmt::format("Change:{} to:{}", previous.Name(), next.Name()));
  S().activeSceneChanged.Invoke(previous, next);
}

engine::Event<std::string, engine::LoadSceneMode>& VornSceneManager::SceneLoadCompleted() {
  return S().sceneLoadCompleted;
}
engine::Event<std::string>& VornSceneManager::SceneUnloadCompleted() { return S().sceneUnloadCompleted; }
engine::Event<engine::Scene, engine::Scene>& VornSceneManager::ActiveSceneChanged() { return S().activeSceneChanged; }

const std::vector<engine::Scene>& VornSceneManager::AdditiveScenes() { return S().additiveScenes; }

bool VornSceneManager::HasPendingLoad(const std::string& key) {
  // An exact key test without path matching: a pending "Scenes/Level" is not found under "Level".
  return FindKey(S().loadRequests, key) != S().loadRequests.end();
}
bool VornSceneManager::HasPendingUnload(const std::string& name) {
  return FindKey(S().unloadCallbacks, name) != S().unloadCallbacks.end();
}

void VornSceneManager::ResetForTests() {
  State& s = S();
  // With no world remembered, the next Init subscribes the handlers instead of returning early.
  s.scenes = nullptr;
  s.additiveScenes.clear();
  s.loadRequests.clear();
  s.unloadCallbacks.clear();
  s.sceneLoadCompleted.Clear();
  s.sceneUnloadCompleted.Clear();
  s.activeSceneChanged.Clear();
}

void VornSceneManager::Log(const std::string& message) { VornLog::Log("VornSceneManager", message); }

}  // namespace vorn
