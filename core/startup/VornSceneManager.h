// VornSceneManager: additive scene loads and unloads by name with per-name callback lists;
// a request for a scene whose load or unload is under way joins it. Depends on the engine's
// scene manager and its notifications. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace vorn {

class VornSceneManager {
 public:
  using LoadCallback = std::function<void(engine::Scene)>;
  using UnloadCallback = std::function<void()>;

  // Sets the manager up for the current world (once per world): from now on it records
  // every scene load and unload the engine reports.
  static void Init();

  // Requests an additive load. With notLoadIfLoaded and a scene of that name open, the
  // callback runs at once with it. A request for a name already pending joins it. The
  // callback may be empty. A name the engine cannot load is reported to the engine's log
  // and leaves nothing pending.
  static void LoadAdditively(const std::string& sceneName, LoadCallback callback, bool notLoadIfLoaded);
  // Requests an unload of a scene of that name; joins an unload under way; a name that is
  // not open runs the callback at once.
  static void Unload(const std::string& sceneName, UnloadCallback callback);
  // Unloads exactly this scene (its handle, not whichever copy has the name); joins an
  // unload under way for its name; a scene that is not open runs the callback at once.
  static void Unload(engine::Scene scene, UnloadCallback callback);
  // The first loaded scene, in the engine's index order, with exactly this name.
  [[nodiscard]] static std::optional<engine::Scene> GetSceneIfOpen(const std::string& sceneName);
  // Whether a load request's key names the scene at this asset path: with every occurrence of
  // the key taken out of the path (exactly, case-sensitive), what is left is the scene-file
  // extension alone or "Assets/" and the extension, ignoring case. So "Scenes/Level" and
  // "Assets/Scenes/Level" name "Assets/Scenes/Level.scene". A loaded scene that no request
  // names exactly completes the earliest pending request whose key names its path.
  [[nodiscard]] static bool KeyNamesScenePath(const std::string& key, const std::string& scenePath);

  // Raised for every reported load (scene name, load mode).
  [[nodiscard]] static engine::Event<std::string, engine::LoadSceneMode>& SceneLoadCompleted();
  // Raised for every reported unload (scene name).
  [[nodiscard]] static engine::Event<std::string>& SceneUnloadCompleted();
  // Raised when the active scene changes (previous, new).
  [[nodiscard]] static engine::Event<engine::Scene, engine::Scene>& ActiveSceneChanged();

  // Every scene whose load was reported, in order (first entries of unloaded names removed).
  [[nodiscard]] static const std::vector<engine::Scene>& AdditiveScenes();
  // Whether a load or unload request for the key is pending (diagnostics and tests).
  [[nodiscard]] static bool HasPendingLoad(const std::string& key);
  [[nodiscard]] static bool HasPendingUnload(const std::string& name);

  // Forgets requests, records and subscriptions (tests run many worlds in one process).
  static void ResetForTests();

 private:
  static void AdditiveSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  static void SceneUnloadComplete(engine::Scene scene);
  static void SceneManagerOnactiveSceneChanged(engine::Scene previous, engine::Scene next);
  static void StartUnload(const std::string& name, UnloadCallback callback, engine::Scene exact);
  static void Log(const std::string& message);
};

}  // namespace vorn
