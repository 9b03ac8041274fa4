// Renderer: the part of an object that is drawn — its material (shared, or a copy of its
// own made on first request), its world bounds and whether a camera saw it at the last
// render. Registered with the RenderWorld while enabled. Depends on engine/core Behaviour
// and Event, Material. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Mesh.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  // The material shared with other renderers (what was assigned; never the private copy).
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return _shared; }
  // Assigns the shared material and drops this renderer's private copy.
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: on the first call a copy of the shared one named
  // "<name> (Instance)" (a plain default material when none is shared); later calls return
  // that copy, so changing it touches no other renderer.
  [[nodiscard]] Material& material();
  // Same as SetSharedMaterial: the next material() call copies the new one.
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  // True once material() made the private copy (and until the shared material is replaced).
  [[nodiscard]] bool HasMaterialInstance() const { return _instance != nullptr; }
  // What the backend draws with: the private copy when there is one, else the shared material.
  [[nodiscard]] const Material* RenderMaterial() const { return _instance ? _instance.get() : _shared.get(); }

  // Axis-aligned bounds in world space.
  [[nodiscard]] virtual Bounds WorldBounds() const = 0;
  // True when the renderer was inside the view of an enabled camera at the last render.
  [[nodiscard]] bool IsVisible() const { return _visible; }
  // Raised by the render step when the renderer enters or leaves the view of every camera.
  [[nodiscard]] Event<>& BecameVisible() { return _becameVisible; }
  [[nodiscard]] Event<>& BecameInvisible() { return _becameInvisible; }

  // Subclasses that override these call the base versions.
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  std::shared_ptr<Material> _shared;
  std::shared_ptr<Material> _instance;
  bool _visible = false;
  // Set by the RenderWorld: the visibility pass that last found the renderer in a camera's
  // view, and whether it is in the world's registry (so registering needs no search).
  uint64_t _seenInPass = 0;
  bool _registered = false;
  Event<> _becameVisible;
  Event<> _becameInvisible;
};

}  // namespace engine
