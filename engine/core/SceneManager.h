// Scenes: the registry of scene builders (by name), and the world's scene manager that
// loads them additively (completing on a later frame), unloads them, tracks the active
// scene and raises loaded / unloaded / active-changed notifications. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class Transform;
class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// Builds a scene's objects; runs inside a hook batch, so creation hooks follow the build.
using SceneBuilder = std::function<void(Scene scene)>;

// The scenes the game can load, registered by content at start-up.
class SceneRegistry {
 public:
  // Registers a builder; the scene's asset path is "Assets/" + folder + name +
  // kSceneFileExtension. The folder is relative to the asset folder ("" for its top, a missing
  // final '/' is added); one that leaves it (a leading '/', a ".." part) is an invalid-argument
  // error, as is an empty name. A second registration of a name replaces the first.
  static void Register(const std::string& name, const std::string& folder, SceneBuilder builder);
  [[nodiscard]] static bool Has(const std::string& name);
  [[nodiscard]] static std::vector<std::string> Names();
  static void Clear();
};

// Progress of an asynchronous load or unload.
class AsyncOperation {
 public:
  [[nodiscard]] bool IsDone() const { return _done; }
  [[nodiscard]] float Progress() const { return _done ? 1.0f : 0.0f; }
  // The scene loaded or unloaded.
  [[nodiscard]] Scene GetScene() const { return _scene; }
  // Runs when the operation completes; at once when it already has.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManagerImpl;
  void Complete();
  bool _done = false;
  Scene _scene;
  std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

// The world's scenes.
class SceneManagerImpl {
 public:
  SceneManagerImpl();
  ~SceneManagerImpl();

  // Loads at once (the first scene of a run), named as for LoadSceneAsync. Unknown names are
  // an invalid-argument error.
  Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Queues a load; the scene is built at the start of a later frame. A scene is named by its
  // name or by its asset path without the extension ("Assets/Scenes/Level" or
  // "Scenes/Level"); unknown ones are an invalid-argument error raised at once. A second copy
  // of an open scene is allowed.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Queues an unload of the most recently loaded copy with that name; null when none is loaded.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

  [[nodiscard]] Scene GetActiveScene() const { return Scene(_active); }
  // Makes a loaded scene active; false when it is not loaded.
  bool SetActiveScene(Scene scene);
  // Loaded scenes, in load order (the persistent scene is not counted).
  [[nodiscard]] int SceneCount() const;
  [[nodiscard]] Scene GetSceneAt(int index) const;
  // The most recently loaded copy with the name, or an invalid handle.
  [[nodiscard]] Scene GetSceneByName(const std::string& name) const;
  // Scene handle of objects that survive loads.
  [[nodiscard]] Scene PersistentScene();

  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;

  // Scene data, for Scene handles.
  struct SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    bool loaded = false;
    bool persistent = false;
    std::vector<Transform*> roots;
  };
  [[nodiscard]] const SceneData* Find(int handle) const;

  // Frame hook: performs queued loads and unloads (the world calls it).
  void ProcessQueued();
  // Destroys every scene's objects (shutdown).
  void UnloadAll();

  // Root bookkeeping, for Transform and GameObject.
  void AddRoot(Transform& root, int sceneHandle);
  void RemoveRoot(Transform& root);
  [[nodiscard]] int RootIndex(const Transform& root) const;
  void MoveRoot(Transform& root, int index);
  // The scene new objects go to: the one being built, else the active one.
  [[nodiscard]] int TargetHandle() const;
  void MoveToPersistent(Transform& root);

 private:
  struct Request;
  Scene Build(const std::string& name, LoadSceneMode mode, bool firstOfRun);
  void Unload(SceneData& scene);
  SceneData* FindMutable(int handle);

  std::vector<std::unique_ptr<SceneData>> _scenes;  // load order; unloaded ones kept for their handles
  std::vector<std::unique_ptr<Request>> _queue;
  int _active = 0;
  int _nextHandle = 1;
  int _building = 0;
  int _persistent = 0;
  bool _anyLoaded = false;
};

// Static facade over the current world's scene manager.
class SceneManager {
 public:
  static Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static int SceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(const std::string& name);
  static Event<Scene, LoadSceneMode>& SceneLoaded();
  static Event<Scene>& SceneUnloaded();
  static Event<Scene, Scene>& ActiveSceneChanged();
};

}  // namespace engine
