// Scene registry, additive loading and unloading, root ordering. Main thread only.
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Builds scenes from registered builders and tracks which objects are the roots of which scene. A
// load resolves the name, appends a record to _scenes and runs the builder while _building names
// that record, so that new roots can be directed into it. Unloading destroys the roots and clears
// the loaded flag but leaves the record in place, which is why old Scene handles still resolve.
// Async calls only queue a request, and ProcessQueued carries the requests out in order. The
// registry is shared by the whole process, while the scenes belong to a world, which the static
// SceneManager functions look up on each call.
struct RegisteredScene {
  std::string folder;
  SceneBuilder builder;
};

// A function-local static is built on first use, so builders can also be registered during static
// initialization of other files. The map is ordered, which gives Names its alphabetical order.
std::map<std::string, RegisteredScene>& Registry() {
  static std::map<std::string, RegisteredScene> registry;
  return registry;
}

// The reference points into the registry and dangles after Clear, so a caller that runs foreign
// code must copy the entry first, as Build does.
const RegisteredScene& Lookup(const std::string& name) {
  auto it = Registry().find(name);
  if (it == Registry().end())
    throw std::invalid_argument(
        fmt::format("scene '{}' is not registered; register its builder with SceneRegistry::Register", name));
  return it->second;
}

// The registered name of the scene that a load names: its name, or its asset path without
// the extension, with or without the leading "Assets/". Unknown keys are an invalid-argument error.
std::string RegisteredName(const std::string& nameOrPath) {
  // A registered name wins over a path, so the folder search runs only for keys that are not names
  // themselves.
  if (Registry().count(nameOrPath) != 0) return nameOrPath;
  constexpr std::string_view kAssets = "Assets/";
  const std::string_view key = nameOrPath;
  // With the name "Main" in folder "Scenes/", both "Assets/Scenes/Main" and "Scenes/Main" are
  // reduced to "Scenes/Main", which equals folder + name.
  const std::string_view inAssets = key.starts_with(kAssets) ? key.substr(kAssets.size()) : key;
  for (const auto& [name, scene] : Registry())
    if (inAssets == scene.folder + name) return name;
  throw std::invalid_argument(fmt::format(
      "scene '{}' is not registered (by name, or by asset path without the extension); register its builder with "
      "SceneRegistry::Register",
      nameOrPath));
}

// Name and Path return references, so a handle without a record needs a string that outlives the
// call.
const std::string kEmpty;

// Scene notifications and completion callbacks are foreign code called from the middle of a
// load or unload: one that throws is logged and the operation goes on, as a throwing Update is.
template <class Raise>
void NotifyGuarded(Raise&& raise) {
  try {
    raise();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Destroy hooks may make objects that land in the scene being unloaded; they go with it, so
// the roots are taken until none is left.
void DestroyRoots(SceneManagerImpl::SceneData& scene) {
  World& world = World::Current();
  while (!scene.roots.empty()) {
    // The list is taken out before the walk because RemoveRoot and AddRoot edit scene.roots while
    // objects are destroyed and made.
    auto roots = std::move(scene.roots);
    scene.roots.clear();
    for (Transform* root : roots)
      if (root->IsAlive()) world.DestroyImmediate(root->gameObject());
  }
}

}  // namespace

// ---- registry ----

void SceneRegistry::Register(const std::string& name, const std::string& folder, SceneBuilder builder) {
  if (name.empty()) throw std::invalid_argument("a scene needs a name; register it under the name the game loads");
  // The added slashes make ".." match only as a whole path segment: "../x" becomes "/../x/" and is
  // refused, while "a..b" becomes "/a..b/" and passes.
  if (folder.starts_with('/') || ("/" + folder + "/").find("/../") != std::string::npos)
    throw std::invalid_argument(
        fmt::format("the folder '{}' of scene '{}' leaves the asset folder; give a relative folder such as \"Scenes/\"",
                    folder, name));
  // The stored folder is either empty or ends with a slash, so "Scenes" becomes "Scenes/";
  // RegisteredName and Build rely on this when they join it to the name.
  std::string inAssets = folder;
  if (!inAssets.empty() && !inAssets.ends_with('/')) inAssets += '/';
  // Registering a name again replaces its folder and builder; scenes already built from it are not
  // touched.
  Registry()[name] = {std::move(inAssets), std::move(builder)};
}
bool SceneRegistry::Has(const std::string& name) { return Registry().count(name) != 0; }
std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, _] : Registry()) out.push_back(name);
  return out;
}
void SceneRegistry::Clear() { Registry().clear(); }

// ---- operations ----

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (_done)
    callback(*this);
  else
    _callbacks.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  // Set before the callbacks run, so one that registers another callback has it called at once
  // instead of stored in a list that is no longer read.
  _done = true;
  auto callbacks = std::move(_callbacks);
  _callbacks.clear();
  for (auto& cb : callbacks) cb(*this);
}

// One queued load or unload. A load uses name and mode, an unload uses handle, and both complete
// operation.
struct SceneManagerImpl::Request {
  bool load = true;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Additive;
  int handle = 0;  // unload target
  std::shared_ptr<AsyncOperation> operation;
};

// Defined here because destroying the queue needs the complete Request type.
SceneManagerImpl::SceneManagerImpl() = default;
SceneManagerImpl::~SceneManagerImpl() = default;

// Finds unloaded scenes as well, so callers that need a live one must check loaded themselves.
// Records are held by pointer, so the result stays valid when _scenes grows.
const SceneManagerImpl::SceneData* SceneManagerImpl::Find(int handle) const {
  for (const auto& s : _scenes)
    if (s->handle == handle) return s.get();
  return nullptr;
}

SceneManagerImpl::SceneData* SceneManagerImpl::FindMutable(int handle) { return const_cast<SceneData*>(Find(handle)); }

Scene SceneManagerImpl::LoadScene(const std::string& name, LoadSceneMode mode) {
  return Build(RegisteredName(name), mode, !_anyLoaded);
}

std::shared_ptr<AsyncOperation> SceneManagerImpl::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto request = std::make_unique<Request>();
  // Resolved now, so an unknown name throws to the caller instead of failing later in
  // ProcessQueued.
  request->name = RegisteredName(name);
  request->mode = mode;
  request->operation = std::make_shared<AsyncOperation>();
  auto op = request->operation;
  _queue.push_back(std::move(request));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManagerImpl::UnloadSceneAsync(const std::string& name) {
  // If several loaded scenes share the name, the newest is unloaded. If none has it, the empty
  // handle leads to the warning and a null result.
  return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManagerImpl::UnloadSceneAsync(Scene scene) {
  const SceneData* data = Find(scene.Handle());
  if (data == nullptr || !data->loaded || data->persistent) {
    Log::Warning("UnloadSceneAsync: the scene is not loaded; nothing to unload");
    return nullptr;
  }
  auto request = std::make_unique<Request>();
  request->load = false;
  request->handle = scene.Handle();
  request->operation = std::make_shared<AsyncOperation>();
  request->operation->_scene = scene;
  auto op = request->operation;
  _queue.push_back(std::move(request));
  return op;
}

void SceneManagerImpl::ProcessQueued() {
  std::vector<std::unique_ptr<Request>> queue;
  // Swapped out so that requests queued by builders, hooks or callbacks wait for the next call
  // instead of changing the list being walked.
  queue.swap(_queue);
  for (auto& r : queue) {
    if (r->load) {
      Scene s;
      try {
        s = Build(r->name, r->mode, !_anyLoaded);
      } catch (...) {
        Log::Exception(std::current_exception());
        continue;
      }
      r->operation->_scene = s;
      NotifyGuarded([&] { r->operation->Complete(); });
    } else {
      // The handle is looked up again because the scene may have been unloaded since it was
      // queued, for example by an earlier Single load. The operation completes either way.
      if (SceneData* data = FindMutable(r->handle); data != nullptr && data->loaded) Unload(*data);
      NotifyGuarded([&] { r->operation->Complete(); });
    }
  }
}

Scene SceneManagerImpl::Build(const std::string& name, LoadSceneMode mode, bool firstOfRun) {
  // A copy: the unload hooks and the builder may register scenes.
  const RegisteredScene reg = Lookup(name);
  // Comes after Lookup, so an unknown name throws before anything is unloaded, and before the new
  // record is appended, so the walk cannot reach it.
  if (mode == LoadSceneMode::Single) {
    // Index walk over the scenes open when the load began: unload hooks and listeners may
    // make objects while no scene is active, which appends an implicit scene.
    for (size_t i = 0, n = _scenes.size(); i < n; ++i)
      if (_scenes[i]->loaded && !_scenes[i]->persistent) Unload(*_scenes[i]);
  }
  auto data = std::make_unique<SceneData>();
  data->handle = _nextHandle++;
  data->name = name;
  // Folder "Scenes/" and name "Main" give "Assets/Scenes/Main.scene".
  data->path = fmt::format("Assets/{}{}{}", reg.folder, name, kSceneFileExtension);
  data->loaded = true;
  SceneData& scene = *data;
  _scenes.push_back(std::move(data));
  _anyLoaded = true;
  Scene handle(scene.handle);
  // Read after the unloads of a Single load. With scenes 1 and 2 open and 1 active, listeners see
  // the changes 1 to 2, 2 to none, and then none to the new scene.
  const Scene previousActive(_active);
  const bool becomesActive =
      mode == LoadSceneMode::Single || _active == 0 || Find(_active) == nullptr || !Find(_active)->loaded;
  // A builder may load another scene, so the outer target is saved and put back; otherwise the
  // rest of the outer builder's objects would miss their scene.
  const int outerBuilding = _building;
  _building = scene.handle;
  World& world = World::Current();
  world.BeginBatch();
  try {
    reg.builder(handle);
  } catch (...) {
    _building = outerBuilding;
    world.EndBatch();
    throw;
  }
  _building = outerBuilding;
  // Done before EndBatch and the notifications, so whatever they run already finds the new scene
  // active.
  if (becomesActive) _active = scene.handle;
  world.EndBatch();
  Log::Debug(fmt::format("scene '{}' loaded from {} (handle {}, {})", name, scene.path, scene.handle,
                         mode == LoadSceneMode::Single ? "single" : "additive"));
  // The first load of a run is reported as Single even if it was requested as Additive.
  NotifyGuarded([&] { sceneLoaded.Invoke(handle, firstOfRun ? LoadSceneMode::Single : mode); });
  if (becomesActive && !(previousActive == handle))
    NotifyGuarded([&] { activeSceneChanged.Invoke(previousActive, handle); });
  return handle;
}

void SceneManagerImpl::Unload(SceneData& scene) {
  DestroyRoots(scene);
  // Cleared only after the roots are gone, so destroy hooks still see the scene as loaded, and
  // before the search below, so the scene cannot be chosen as its own successor.
  scene.loaded = false;
  Log::Debug(fmt::format("scene '{}' unloaded (handle {})", scene.name, scene.handle));
  const Scene unloaded(scene.handle);
  if (_active == scene.handle) {
    // The earliest loaded scene takes over: with 1, 2 and 3 open and 2 active, unloading 2 makes 1
    // active. If none is left, the active handle is zero.
    _active = 0;
    for (auto& s : _scenes)
      if (s->loaded && !s->persistent) {
        _active = s->handle;
        break;
      }
    const Scene next(_active);
    NotifyGuarded([&] { activeSceneChanged.Invoke(unloaded, next); });
  }
  NotifyGuarded([&] { sceneUnloaded.Invoke(unloaded); });
}

void SceneManagerImpl::UnloadAll() {
  // Destroy hooks may make objects in any scene, or in a new implicit one when none is
  // active: walk by index and go round again until a pass finds no objects left.
  for (bool found = true; found;) {
    found = false;
    // The size is read on each turn so that scenes appended by hooks are visited too. Unlike
    // Unload, this includes the persistent scene and raises no scene events.
    for (size_t i = 0; i < _scenes.size(); ++i) {
      SceneData& scene = *_scenes[i];
      found = found || !scene.roots.empty();
      DestroyRoots(scene);
      scene.loaded = false;
    }
  }
}

bool SceneManagerImpl::SetActiveScene(Scene scene) {
  const SceneData* data = Find(scene.Handle());
  if (data == nullptr || !data->loaded || data->persistent) return false;
  // Setting the scene that is already active succeeds without raising an event.
  if (_active == scene.Handle()) return true;
  Scene previous(_active);
  _active = scene.Handle();
  NotifyGuarded([&] { activeSceneChanged.Invoke(previous, scene); });
  return true;
}

int SceneManagerImpl::SceneCount() const {
  return static_cast<int>(
      std::count_if(_scenes.begin(), _scenes.end(), [](const auto& s) { return s->loaded && !s->persistent; }));
}

Scene SceneManagerImpl::GetSceneAt(int index) const {
  int i = 0;
  for (const auto& s : _scenes) {
    // Uses the same filter as SceneCount, so valid indices run from 0 to SceneCount() - 1. With
    // records loaded, unloaded, loaded, index 1 gives the third; a negative index matches nothing
    // and throws.
    if (!s->loaded || s->persistent) continue;
    if (i++ == index) return Scene(s->handle);
  }
  throw std::out_of_range(fmt::format("scene index {} is out of range ({} scenes are loaded)", index, SceneCount()));
}

Scene SceneManagerImpl::GetSceneByName(const std::string& name) const {
  // Walks backwards so that the newest of several loaded scenes with the same name is found.
  for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it)
    if ((*it)->loaded && !(*it)->persistent && (*it)->name == name) return Scene((*it)->handle);
  return Scene();
}

Scene SceneManagerImpl::PersistentScene() {
  // Made on first use. The persistent flag keeps it out of counts, name lookups, unload requests
  // and the choice of the active scene.
  if (_persistent == 0) {
    auto data = std::make_unique<SceneData>();
    data->handle = _nextHandle++;
    data->name = "DontDestroyOnLoad";
    data->loaded = true;
    data->persistent = true;
    _persistent = data->handle;
    _scenes.push_back(std::move(data));
  }
  return Scene(_persistent);
}

int SceneManagerImpl::TargetHandle() const {
  // A scene under construction takes precedence over the active one. Zero tells AddRoot to fall
  // back to the active scene or make an implicit one.
  if (_building != 0) return _building;
  if (_active != 0) return _active;
  return 0;
}

void SceneManagerImpl::AddRoot(Transform& root, int sceneHandle) {
  if (sceneHandle == 0) {
    // Objects made before any scene exists land in an implicit scene so that they are found.
    if (_active == 0) {
      // Leaves _anyLoaded alone, so the first real load still counts as the first of the run.
      auto data = std::make_unique<SceneData>();
      data->handle = _nextHandle++;
      data->name = "Untitled";
      data->loaded = true;
      _active = data->handle;
      _scenes.push_back(std::move(data));
    }
    sceneHandle = _active;
  }
  SceneData* data = FindMutable(sceneHandle);
  if (data == nullptr) throw std::logic_error("object added to an unknown scene");
  // RemoveRoot, RootIndex and MoveRoot find the list through this handle, so it must change
  // together with the list.
  root.gameObject()._sceneHandle = sceneHandle;
  data->roots.push_back(&root);
}

void SceneManagerImpl::RemoveRoot(Transform& root) {
  if (SceneData* data = FindMutable(root.gameObject()._sceneHandle)) std::erase(data->roots, &root);
}

int SceneManagerImpl::RootIndex(const Transform& root) const {
  const SceneData* data = Find(root.gameObject()._sceneHandle);
  // An object without a known scene gets 0, but one missing from its scene's list gets the list's
  // size.
  if (data == nullptr) return 0;
  auto it = std::find(data->roots.begin(), data->roots.end(), &root);
  return static_cast<int>(it - data->roots.begin());
}

void SceneManagerImpl::MoveRoot(Transform& root, int index) {
  SceneData* data = FindMutable(root.gameObject()._sceneHandle);
  if (data == nullptr) return;
  std::erase(data->roots, &root);
  // Clamped after the removal, so index is the final position: in A, B, C, moving A to 1 gives B,
  // A, C, and moving it to 5 is clamped to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(data->roots.size()));
  data->roots.insert(data->roots.begin() + index, &root);
}

void SceneManagerImpl::MoveToPersistent(Transform& root) {
  Scene persistent = PersistentScene();
  if (root.gameObject()._sceneHandle == persistent.Handle()) return;
  // Must come before AddRoot, which overwrites the scene handle that RemoveRoot needs to find the
  // old list.
  RemoveRoot(root);
  AddRoot(root, persistent.Handle());
}

// ---- Scene handle ----

namespace {
const SceneManagerImpl::SceneData* Data(int handle) {
  // Handles are plain numbers looked up in the current world; without a world they read as empty
  // instead of failing.
  if (handle == 0 || !World::HasCurrent()) return nullptr;
  return World::Current().Scenes().Find(handle);
}
}  // namespace

// Stays true after an unload, since the record remains; IsLoaded tells the two states apart.
bool Scene::IsValid() const { return Data(_handle) != nullptr; }
bool Scene::IsLoaded() const {
  const auto* d = Data(_handle);
  return d != nullptr && d->loaded;
}
const std::string& Scene::Name() const {
  const auto* d = Data(_handle);
  return d != nullptr ? d->name : kEmpty;
}
const std::string& Scene::Path() const {
  const auto* d = Data(_handle);
  return d != nullptr ? d->path : kEmpty;
}
int Scene::RootCount() const {
  const auto* d = Data(_handle);
  return d != nullptr ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  // A copy of the list, so the caller may create, move or destroy roots while walking it.
  std::vector<GameObject*> out;
  if (const auto* d = Data(_handle))
    for (Transform* t : d->roots) out.push_back(&t->gameObject());
  return out;
}

// ---- static facade ----

Scene SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  return World::Current().Scenes().LoadScene(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  return World::Current().Scenes().LoadSceneAsync(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  return World::Current().Scenes().UnloadSceneAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
  return World::Current().Scenes().UnloadSceneAsync(scene);
}
Scene SceneManager::GetActiveScene() { return World::Current().Scenes().GetActiveScene(); }
bool SceneManager::SetActiveScene(Scene scene) { return World::Current().Scenes().SetActiveScene(scene); }
int SceneManager::SceneCount() { return World::Current().Scenes().SceneCount(); }
Scene SceneManager::GetSceneAt(int index) { return World::Current().Scenes().GetSceneAt(index); }
Scene SceneManager::GetSceneByName(const std::string& name) { return World::Current().Scenes().GetSceneByName(name); }
// The event belongs to the current world's manager, so a subscription made here applies to that
// world only.
Event<Scene, LoadSceneMode>& SceneManager::SceneLoaded() { return World::Current().Scenes().sceneLoaded; }
Event<Scene>& SceneManager::SceneUnloaded() { return World::Current().Scenes().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return World::Current().Scenes().activeSceneChanged; }

}  // namespace engine
