// Renderer: material copy-on-first-request and registration with the RenderWorld.
// Depends on RenderWorld and engine/core World. Main thread only.
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _shared = std::move(material);
  _instance.reset();
}

Material& Renderer::material() {
  if (!_instance) {
    _instance = _shared ? _shared->Clone(_shared->Name() + " (Instance)")
                        : std::make_shared<Material>("Default-Material (Instance)");
  }
  return *_instance;
}

void Renderer::OnEnable() { World::Current().System<RenderWorld>().Register(*this); }

void Renderer::OnDisable() {
  // A renderer that is not drawn is not seen; no event, since nothing was rendered.
  _visible = false;
  if (auto* rw = World::Current().FindSystem<RenderWorld>()) rw->Unregister(*this);
}

}  // namespace engine
