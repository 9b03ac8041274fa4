// RenderWorld: registries, visibility and the call into the backend.
// Depends on Camera, Renderer, Light, ParticleSystem, Material, Primitives, engine/core
// GameObject. Main thread only.
#include "engine/render/RenderWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Tracks what can be drawn in a world and works out which renderers each camera sees before
// handing itself to the backend. Components enter and leave through Register and Unregister, which
// keep the lists of non-owned pointers free of duplicates. ComputeVisibility fills the per-camera
// views and stamps renderers with a pass number, and ApplyVisibility turns those stamps into flags
// and events. RenderCamera reuses the collecting step without stamping.
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

// VisibleRenderers returns a reference, so its empty answer must outlive the call.
const std::vector<Renderer*> kNoRenderers;

}  // namespace

RenderWorld::RenderWorld()
    : _backend(std::make_unique<HeadlessRenderBackend>()),
      _screenWidth(Screen::kDefaultWidth),
      _screenHeight(Screen::kDefaultHeight) {}

RenderWorld::~RenderWorld() = default;

std::vector<Camera*> RenderWorld::CamerasInRenderOrder() const {
  std::vector<Camera*> out = _cameras;
  // With depths 1, 0, 0 for the first, second and third camera, the result is second, third,
  // first.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

const std::vector<Renderer*>& RenderWorld::VisibleRenderers(const Camera& camera) const {
  for (const auto& v : _views)
    if (v.camera == &camera) return v.visible;
  return kNoRenderers;
}

void RenderWorld::CollectVisible(const Camera& camera, std::vector<Renderer*>& out, uint64_t pass) const {
  out.clear();
  const Frustum frustum = camera.ViewFrustum();
  const uint32_t mask = camera.cullingMask();
  for (Renderer* r : _renderers) {
    const int layer = r->gameObject().Layer();
    // Each layer has one mask bit: layer 3 tests the value 8. Rejecting here avoids computing
    // bounds.
    if ((mask & (1u << layer)) == 0) continue;
    if (!frustum.Intersects(r->WorldBounds())) continue;
    out.push_back(r);
    // Several cameras may stamp the same renderer with one number, so being seen twice counts
    // once.
    if (pass != 0) r->_seenInPass = pass;
  }
}

void RenderWorld::ComputeVisibility() {
  // Incrementing before use makes the first pass 1, which cannot match the 0 that renderers start
  // with.
  ++_visibilityPass;
  // Surviving entries keep their vectors' storage for reuse. Each slot is then bound again to the
  // camera at its index, because unregistering can shift positions and RenderCamera can append
  // entries.
  _views.resize(_cameras.size());
  for (size_t i = 0; i < _cameras.size(); ++i) {
    _views[i].camera = _cameras[i];
    CollectVisible(*_cameras[i], _views[i].visible, _visibilityPass);
  }
  ApplyVisibility();
}

void RenderWorld::ApplyVisibility() {
  // Flags first, events after: a listener may disable renderers, which edits the lists.
  std::vector<Ref<Renderer>> appeared, vanished;
  for (Renderer* r : _renderers) {
    // A stamp from an earlier pass is stale: during pass 7, a renderer last stamped 6 is out of
    // every enabled camera's view.
    const bool seen = r->_seenInPass == _visibilityPass;
    if (seen != r->_visible) (seen ? appeared : vanished).emplace_back(r);
    r->_visible = seen;
  }
  auto raise = [](std::vector<Ref<Renderer>>& list, bool visible) {
    for (auto& ref : list) {
      Renderer* r = ref.Get();
      // An earlier listener may have removed this renderer, or disabled it, which clears its flag;
      // its appearance is then not announced.
      if (r == nullptr || r->_visible != visible) continue;
      try {
        (visible ? r->_becameVisible : r->_becameInvisible).Invoke();
      } catch (...) {
        // One failing listener must not stop the remaining events or the drawing that follows.
        Log::Exception(std::current_exception());
      }
    }
  };
  raise(vanished, false);
  raise(appeared, true);
}

void RenderWorld::OnRender() {
  ComputeVisibility();
  ++_framesRendered;
  _backend->Render(*this);
}

void RenderWorld::RenderCamera(Camera& camera) {
  auto it = std::find_if(_views.begin(), _views.end(), [&](const CameraView& v) { return v.camera == &camera; });
  // A camera that was not in the last pass may have no entry yet. The iterator is taken from
  // insert because growth can invalidate older ones.
  if (it == _views.end()) it = _views.insert(_views.end(), CameraView{&camera, {}});
  // Not a visibility pass: a camera drawn on request changes no renderer's visibility.
  CollectVisible(camera, it->visible, 0);
  _backend->RenderCamera(*this, camera);
}

void RenderWorld::SetBackend(std::unique_ptr<IRenderBackend> backend) {
  _backend = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

void RenderWorld::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument(fmt::format("screen size {}x{}: both sizes must be at least 1 pixel", width, height));
  }
  _screenWidth = width;
  _screenHeight = height;
}

std::shared_ptr<Mesh> RenderWorld::PrimitiveMesh(PrimitiveType type) {
  const auto index = static_cast<size_t>(type);
  // A negative value converts to a huge unsigned index, so this one comparison catches both ends.
  if (index >= _primitives.size()) (void)PrimitiveName(type);  // throws the out-of-range error
  auto& slot = _primitives[index];
  if (!slot) slot = std::shared_ptr<Mesh>(Primitives::Build(type));
  return slot;
}

const std::shared_ptr<Material>& RenderWorld::DefaultMaterial() {
  if (!_defaultMaterial) _defaultMaterial = std::make_shared<Material>("Default-Material");
  return _defaultMaterial;
}

void RenderWorld::Register(Camera& camera) { AddOnce(_cameras, camera); }

void RenderWorld::Unregister(Camera& camera) {
  RemoveFrom(_cameras, camera);
  // Dropping the view keeps a later camera at the same address from inheriting this list.
  std::erase_if(_views, [&](const CameraView& v) { return v.camera == &camera; });
}

void RenderWorld::Register(Renderer& renderer) {
  if (renderer._registered) return;
  renderer._registered = true;
  _renderers.push_back(&renderer);
}

void RenderWorld::Unregister(Renderer& renderer) {
  // Only a registered renderer can be in a camera's list: the lists are made from the registry.
  if (!renderer._registered) return;
  renderer._registered = false;
  RemoveFrom(_renderers, renderer);
  // The views hold raw pointers too, and may be read before the next pass rebuilds them.
  for (auto& v : _views) RemoveFrom(v.visible, renderer);
}

void RenderWorld::Register(Light& light) { AddOnce(_lights, light); }
void RenderWorld::Unregister(Light& light) { RemoveFrom(_lights, light); }
void RenderWorld::Register(ParticleSystem& system) { AddOnce(_particleSystems, system); }
void RenderWorld::Unregister(ParticleSystem& system) { RemoveFrom(_particleSystems, system); }

}  // namespace engine
