// EnemyVisible: raises an event while a zombie's body is seen by no camera. Depends on
// MonoCache and engine/render Renderer. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"
#include "engine/render/Renderer.h"
#include "game/flow/MonoCache.h"

namespace game {

class EnemyVisible : public MonoCache {
 public:
  // Raised each physics step while the renderer is invisible, and when it stops being seen.
  engine::SerialEvent<> OnBecameInvisibleEvent;

  // The body watched (when unset, Awake takes the first Renderer below this object).
  void SetRenderer(engine::Renderer* renderer) { _renderer = engine::Ref<engine::Renderer>(renderer); }
  // The renderer left the view of every camera.
  void OnBecameInvisible();

 protected:
  void Awake() override;
  // Registers, then listens to the renderer's leaving the view.
  void OnEnable() override;
  // Unregisters, then stops listening.
  void OnDisable() override;
  void GlobalFixedUpdate() override;

 private:
  engine::Ref<engine::Renderer> _renderer;
  // The renderer subscribed to, so OnDisable unsubscribes from the same one.
  engine::Ref<engine::Renderer> _listened;
};

}  // namespace game
