// The frame loop, hook dispatch, activation and deferred destruction. Main thread only.
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/core/AsyncScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
std::thread::id gMainThread;
// Live worlds in creation order; the newest is current.
std::vector<World*> gWorlds;

// Pre-order list of an object and its descendants, taken before hooks can change the tree.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  Transform& t = root.transform();
  for (int i = 0; i < t.ChildCount(); ++i) CollectSubtree(t.GetChild(i).gameObject(), out);
}

[[noreturn]] void RefuseTransformDestroy(const Transform& t) {
  throw std::invalid_argument(fmt::format(
      "the transform of '{}' cannot be destroyed on its own; destroy its game object instead", t.gameObject().Name()));
}
}  // namespace

World::World(WorldOptions options)
    : _options(std::move(options)),
      _random(_options.seed),
      _scenes(std::make_unique<SceneManagerImpl>()),
      _routines(std::make_unique<RoutineRunner>()),
      // With a fixed frame time the frame count, not the machine's speed, decides where a
      // worker hop comes back.
      _async(std::make_unique<AsyncScheduler>(AsyncSchedulerOptions{.waitForWorkerHops = _options.fixedFrameTime > 0})),
      _assets(std::make_unique<ResourceCache>()),
      _mainThread(std::this_thread::get_id()) {
  gWorlds.push_back(this);
  gCurrent = this;
  gMainThread = _mainThread;
  SetCurrentTimeState(&_time);
  SetCurrentRandom(&_random);
  if (!_options.dataDir.empty()) {
    _prefs = std::make_unique<PrefsStore>(_options.dataDir);
    Prefs::SetCurrent(_prefs.get());
  }
}

ResourceCache& WorldResources(World& world) { return world.Assets(); }

World::~World() {
  // Teardown code reaches the world through World::Current(), so this one is current while
  // it goes, even when a newer world exists.
  gCurrent = this;
  SetCurrentTimeState(&_time);
  SetCurrentRandom(&_random);
  if (_prefs) Prefs::SetCurrent(_prefs.get());
  Shutdown();
  _async->Drain();
  _objects.clear();
  _systems.clear();
  _assets.reset();
  std::erase(gWorlds, this);
  World* next = gWorlds.empty() ? nullptr : gWorlds.back();
  if (_prefs) Prefs::SetCurrent(next != nullptr ? next->_prefs.get() : nullptr);
  _prefs.reset();
  gCurrent = next;
  SetCurrentTimeState(next != nullptr ? &next->_time : nullptr);
  SetCurrentRandom(next != nullptr ? &next->_random : nullptr);
  if (next != nullptr) gMainThread = next->_mainThread;
}

World& World::Current() {
  if (gCurrent == nullptr)
    throw std::logic_error("no world exists; create an engine::World before using engine objects");
  return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }
bool World::IsMainThread() { return std::this_thread::get_id() == gMainThread; }

// ---- frame loop ----

void World::Step(int frames) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Step();
}

void World::Step() {
  _async->BeginFrame();
  float dt = _options.fixedFrameTime;
  auto now = std::chrono::steady_clock::now();
  if (dt <= 0) dt = _firstFrame ? 0.0f : std::chrono::duration<float>(now - _lastFrame).count();
  _lastFrame = now;
  _firstFrame = false;
  const int fixedSteps = _time.BeginFrame(dt);

  _scenes->ProcessQueued();
  ForEachSystem(&WorldSystem::OnInput);
  for (int i = 0; i < fixedSteps; ++i) RunFixedStep();
  RunStarts();
  RunWalk<kUpdateWalk>();
  ForEachSystem(&WorldSystem::OnUpdate);
  _routines->ResumeUpdate();
  _async->RunUpdateTiming();
  RunWalk<kLateWalk>();
  ForEachSystem(&WorldSystem::OnLateUpdate);
  ForEachSystem(&WorldSystem::OnRender);
  _routines->ResumeEndOfFrame();
  RunDeferredDestroys();
  ReleaseDestroyed();
  ForEachSystem(&WorldSystem::OnFrameEnd);
}

void World::ForEachSystem(void (WorldSystem::*hook)()) {
  // Index walk: a hook may create another system, which may grow the list.
  for (size_t i = 0; i < _systems.size(); ++i) ((*_systems[i]).*hook)();
}

void World::RunFixedStep() {
  _time.fixedTime += _time.fixedDeltaTime;
  _time.inFixedStep = true;
  RunWalk<kFixedWalk>();
  ForEachSystem(&WorldSystem::OnFixedStep);
  _routines->ResumeFixed();
  _time.inFixedStep = false;
}

void World::RunStarts() {
  std::vector<Component*> starts;
  starts.swap(_pendingStarts);
  for (Component* c : starts) {
    if (!c->IsAlive() || c->_started || !c->_enableDelivered) continue;
    c->_started = true;
    MarkStarted(*c);
    CallGuarded(*c, &Component::Start);
  }
}

template <size_t W>
void World::RunWalk() {
  Walk& walk = _walks[W];
  // Components that join during the pass (enabled, or re-enabled after a disable) wait for
  // the next one: the count is taken first. Index access: a hook may grow the list.
  const size_t count = walk.list.size();
  const bool nested = walk.running;
  walk.running = true;
  // A component in a walk is enabled (it leaves at its disable); the runners skip those
  // not yet started. Each call takes at least the entry it is given, so the pass ends.
  for (size_t i = 0; i < count;) {
    const FrameHookRun run = walk.list[i].run;
    i = run != nullptr ? run(walk.list, i, count) : i + 1;
  }
  walk.running = nested;
  CompactWalk(W);
}

void World::CompactWalk(size_t w) {
  Walk& walk = _walks[w];
  if (walk.firstHole == SIZE_MAX || walk.running) return;
  const auto from = walk.list.begin() + static_cast<std::ptrdiff_t>(walk.firstHole);
  walk.list.erase(std::remove_if(from, walk.list.end(), [](const FrameHookEntry& e) { return e.component == nullptr; }),
                  walk.list.end());
  for (size_t i = walk.firstHole; i < walk.list.size(); ++i)
    walk.list[i].component->_walkSlots[w] = static_cast<int>(i);
  walk.firstHole = SIZE_MAX;
}

void World::CallGuarded(Component& c, void (Component::*hook)()) {
  try {
    (c.*hook)();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// ---- activation ----

void World::Register(Component& c) {
  for (size_t w = 0; w < kWalkCount; ++w) {
    const FrameHookRun run = (*c._frameHooks)[w];
    if (run == nullptr || c._walkSlots[w] >= 0) continue;
    c._walkSlots[w] = static_cast<int>(_walks[w].list.size());
    _walks[w].list.push_back({&c, run, c._started});
  }
}

void World::MarkStarted(Component& c) {
  for (size_t w = 0; w < kWalkCount; ++w)
    if (c._walkSlots[w] >= 0) _walks[w].list[static_cast<size_t>(c._walkSlots[w])].started = true;
}

void World::Unregister(Component& c) {
  for (size_t w = 0; w < kWalkCount; ++w) {
    if (c._walkSlots[w] < 0) continue;
    const auto slot = static_cast<size_t>(c._walkSlots[w]);
    _walks[w].list[slot] = {};
    _walks[w].firstHole = std::min(_walks[w].firstHole, slot);
    c._walkSlots[w] = -1;
  }
}

bool World::CanComeToLife(const Component& c) {
  // An object or component whose destroy has begun takes no new life: enabling, activating or
  // adding on it does nothing, so its last hooks stay disable (when enabled), then destroy.
  return c.IsAlive() && !c._destroyQueued && !c._gameObject->_destroyQueued && c._gameObject->ActiveInHierarchy();
}

void World::Activate(Component& c) {
  if (!CanComeToLife(c)) return;
  if (!c._awoken) {
    c._awoken = true;
    CallGuarded(c, &Component::Awake);
    if (!CanComeToLife(c)) return;
  }
  if (c.IsEnabledSelf() && !c._enableDelivered) {
    c._enableDelivered = true;
    Register(c);
    if (!c._started) _pendingStarts.push_back(&c);
    CallGuarded(c, &Component::OnEnable);
  }
}

void World::Deactivate(Component& c) {
  if (!c._enableDelivered) return;
  c._enableDelivered = false;
  Unregister(c);
  CallGuarded(c, &Component::OnDisable);
}

void World::ApplyHierarchyActivity(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) {
    const Transform* parent = go->transform().Parent();
    go->_activeInHierarchy = go->_activeSelf && (parent == nullptr || parent->gameObject()._activeInHierarchy);
  }
  for (GameObject* go : subtree) {
    // Objects built in the current batch get their hooks when it ends; the others, which
    // existed before it, switch at once as outside a batch.
    if (!go->IsAlive() || go->_batchPending) continue;
    if (!go->_activeInHierarchy) _routines->StopAllOf(*go);
    // Index walk: hooks may add components to the object.
    for (size_t i = 0; i < go->_components.size(); ++i) {
      Component& c = *go->_components[i];
      if (!c.IsAlive() || c._batchPending) continue;
      if (go->_activeInHierarchy && go->IsAlive())
        Activate(c);
      else
        Deactivate(c);
    }
  }
}

void World::OnActiveChanged(GameObject& object) { ApplyHierarchyActivity(object); }

void World::OnEnabledChanged(Component& c) {
  if (!c.IsAlive() || c._batchPending || c._gameObject->_batchPending) return;
  if (c.IsEnabledSelf())
    Activate(c);
  else
    Deactivate(c);
}

void World::OnComponentAdded(Component& c) {
  if (InBatch()) {
    c._batchPending = true;
    _batchComponents.push_back(&c);
    return;
  }
  Activate(c);
}

GameObject& World::AdoptObject(std::unique_ptr<GameObject> object) {
  GameObject& go = *object;
  _objects.push_back(std::move(object));
  _scenes->AddRoot(go.transform(), _scenes->TargetHandle());
  if (InBatch()) {
    go._batchPending = true;
    _batchObjects.push_back(&go);
  }
  return go;
}

void World::BeginBatch() { ++_batchDepth; }

void World::EndBatch() {
  if (_batchDepth == 0) throw std::logic_error("EndBatch without BeginBatch");
  if (--_batchDepth > 0) return;
  std::vector<GameObject*> objects;
  objects.swap(_batchObjects);
  std::vector<Component*> components;
  components.swap(_batchComponents);
  for (GameObject* go : objects) go->_batchPending = false;
  for (Component* c : components) c->_batchPending = false;
  std::unordered_set<GameObject*> inBatch(objects.begin(), objects.end());
  // Components added to objects that existed before the batch: their objects join the walk.
  for (Component* c : components) inBatch.insert(c->_gameObject);
  for (Component* c : components)
    if (std::find(objects.begin(), objects.end(), c->_gameObject) == objects.end()) objects.push_back(c->_gameObject);
  std::vector<GameObject*> order;
  for (GameObject* go : objects) {
    const Transform* p = go->transform().Parent();
    bool batchRoot = true;
    for (; p != nullptr; p = p->Parent())
      if (inBatch.count(&p->gameObject()) != 0) {
        batchRoot = false;
        break;
      }
    if (!batchRoot) continue;
    std::vector<GameObject*> subtree;
    CollectSubtree(*go, subtree);
    for (GameObject* s : subtree)
      if (inBatch.count(s) != 0) order.push_back(s);
  }
  for (GameObject* go : order) {
    const Transform* parent = go->transform().Parent();
    go->_activeInHierarchy = go->_activeSelf && (parent == nullptr || parent->gameObject()._activeInHierarchy);
  }
  for (GameObject* go : order) {
    if (!go->IsAlive()) continue;
    for (size_t i = 0; i < go->_components.size(); ++i) Activate(*go->_components[i]);
  }
}

// ---- destruction ----

void World::Destroy(Object& object, float delay) {
  if (!object.IsAlive()) return;
  if (auto* t = dynamic_cast<Transform*>(&object)) RefuseTransformDestroy(*t);
  _pendingDestroys.push_back({Ref<Object>(&object), _time.time + std::max(0.0f, delay)});
}

void World::RunDeferredDestroys() {
  for (size_t i = 0; i < _pendingDestroys.size(); ++i) {
    if (_pendingDestroys[i].atTime > _time.time) continue;
    Object* o = _pendingDestroys[i].object.Get();
    _pendingDestroys[i].object = nullptr;
    if (o == nullptr) continue;
    if (auto* go = dynamic_cast<GameObject*>(o))
      DestroyImmediate(*go);
    else if (auto* c = dynamic_cast<Component*>(o))
      DestroyImmediate(*c);
  }
  std::erase_if(_pendingDestroys, [](const PendingDestroy& p) { return p.object == nullptr; });
}

void World::CollectJoining(GameObject& root, std::vector<GameObject*>& out) {
  // A dying object is not walked again: its own destroy (this one or one in progress) has it.
  if (root._destroyQueued) return;
  out.push_back(&root);
  for (Transform* child : root.transform()._children) CollectJoining(child->gameObject(), out);
}

void World::DestroyImmediate(GameObject& object) {
  if (!object.IsAlive() || object._destroyQueued) return;
  // The hooks may parent objects under the dying ones; each round takes in the objects that
  // joined since the last, so the destroy ends with whatever is a child when it completes.
  std::vector<GameObject*> dying;
  std::vector<GameObject*> joining;
  CollectJoining(object, joining);
  while (!joining.empty()) {
    for (GameObject* go : joining) go->_destroyQueued = true;
    for (GameObject* go : joining) {
      _routines->StopAllOf(*go);
      for (size_t i = 0; i < go->_components.size(); ++i) Deactivate(*go->_components[i]);
    }
    for (GameObject* go : joining)
      for (size_t i = 0; i < go->_components.size(); ++i) {
        Component& c = *go->_components[i];
        if (c._awoken && c.IsAlive()) CallGuarded(c, &Component::OnDestroy);
      }
    dying.insert(dying.end(), joining.begin(), joining.end());
    joining.clear();
    for (GameObject* go : dying)
      for (Transform* child : go->transform()._children) CollectJoining(child->gameObject(), joining);
  }
  // Detach every dying object whose parent lives on (a hook may have moved one away) or
  // that is a root, then end every handle.
  for (GameObject* go : dying) {
    Transform& t = go->transform();
    if (t._parent == nullptr) {
      _scenes->RemoveRoot(t);
    } else if (!t._parent->gameObject()._destroyQueued) {
      std::erase(t._parent->_children, &t);
      t._parent = nullptr;
      t.MarkStale();
    }
  }
  for (GameObject* go : dying) {
    for (auto& c : go->_components) c->MarkDestroyed();
    go->MarkDestroyed();
    _destroyedObjects.push_back(go);
  }
}

void World::DestroyImmediate(Component& c) {
  if (!c.IsAlive() || c._destroyQueued) return;
  // Its object would be left holding freed memory.
  if (&c == &c.gameObject().transform()) RefuseTransformDestroy(c.gameObject().transform());
  c._destroyQueued = true;
  _routines->StopAll(c);
  Deactivate(c);
  if (c._awoken) CallGuarded(c, &Component::OnDestroy);
  c.MarkDestroyed();
  _destroyedComponents.push_back(&c);
}

void World::ReleaseDestroyed() {
  if (_destroyedObjects.empty() && _destroyedComponents.empty()) return;
  // Taken out first: a destructor that destroys something leaves it for the next release.
  std::vector<GameObject*> objects;
  objects.swap(_destroyedObjects);
  std::vector<Component*> components;
  components.swap(_destroyedComponents);
  std::erase_if(_pendingStarts, [](Component* c) { return !c->IsAlive(); });
  // Destroys leave the walks as they disable; this only makes sure no walk keeps freed memory.
  for (Component* c : components) Unregister(*c);
  for (GameObject* go : objects)
    for (auto& c : go->_components) Unregister(*c);
  for (size_t w = 0; w < kWalkCount; ++w) CompactWalk(w);
  // A component destroyed on its own leaves its object's list; one whose object died too
  // goes with the object.
  for (Component* c : components) {
    GameObject& go = *c->_gameObject;
    if (!go.IsAlive()) continue;
    auto it = std::find_if(go._components.begin(), go._components.end(), [c](const auto& p) { return p.get() == c; });
    if (it == go._components.end()) continue;
    std::unique_ptr<Component> freed = std::move(*it);
    go._components.erase(it);
  }
  if (!objects.empty()) ReleaseObjects(objects);
}

void World::ReleaseObjects(const std::vector<GameObject*>& objects) {
  std::vector<size_t> at;
  at.reserve(objects.size());
  for (GameObject* go : objects)
    if (const size_t i = IndexOfObject(*go); i < _objects.size()) at.push_back(i);
  if (at.empty()) return;
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  // One pass from the first freed slot keeps the others in creation order; the freed go
  // after the list is whole again, in case their destructors look at it.
  std::vector<std::unique_ptr<GameObject>> freed;
  freed.reserve(at.size());
  size_t write = at.front();
  size_t next = 0;
  for (size_t read = at.front(); read < _objects.size(); ++read) {
    if (next < at.size() && at[next] == read) {
      freed.push_back(std::move(_objects[read]));
      ++next;
    } else {
      _objects[write++] = std::move(_objects[read]);
    }
  }
  _objects.resize(write);
  freed.clear();
}

size_t World::IndexOfObject(const GameObject& object) const {
  // Objects join the list as they are made, so it is sorted by instance id; should that ever
  // not hold, the object is looked for one by one.
  const auto it = std::lower_bound(_objects.begin(), _objects.end(), object.GetInstanceID(),
                                   [](const auto& go, int id) { return go->GetInstanceID() < id; });
  if (it != _objects.end() && it->get() == &object) return static_cast<size_t>(it - _objects.begin());
  const auto found =
      std::find_if(_objects.begin(), _objects.end(), [&](const auto& go) { return go.get() == &object; });
  return static_cast<size_t>(found - _objects.begin());
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().Parent() != nullptr) {
    Log::Warning(fmt::format("DontDestroyOnLoad only works for root objects; '{}' has a parent", object.Name()));
    return;
  }
  _scenes->MoveToPersistent(object.transform());
}

// ---- application events ----

void World::Shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject& go = *_objects[i];
    if (!go.IsAlive() || !go.ActiveInHierarchy()) continue;
    for (size_t k = 0; k < go._components.size(); ++k) {
      Component& c = *go._components[k];
      if (c.IsAlive() && c._awoken) CallGuarded(c, &Component::OnApplicationQuit);
    }
  }
  _scenes->UnloadAll();
  RunDeferredDestroys();
  ReleaseDestroyed();
}

void World::SetApplicationPause(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnApplicationPause(paused);
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject& go = *_objects[i];
    if (!go.IsAlive() || !go.ActiveInHierarchy()) continue;
    for (size_t k = 0; k < go._components.size(); ++k) {
      Component& c = *go._components[k];
      if (!c.IsAlive() || !c._awoken) continue;
      try {
        c.OnApplicationPause(paused);
        c.OnApplicationFocus(!paused);
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    }
  }
}

void Destroy(Object& object, float delay) { World::Current().Destroy(object, delay); }
void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace engine
