// EnemyVisible: the per-physics-step invisibility event and the renderer's leave-view event.
// Depends on engine/render Renderer. Main thread only.
#include "game/combat/EnemyVisible.h"

#include "engine/core/GameObject.h"

namespace game {

void EnemyVisible::Awake() {
  if (!_renderer)
    _renderer = engine::Ref<engine::Renderer>(gameObject().GetComponentInChildren<engine::Renderer>(true));
}

void EnemyVisible::OnEnable() {
  MonoCache::OnEnable();
  if (engine::Renderer* renderer = _renderer.Get()) {
    renderer->BecameInvisible().Add(*this, &EnemyVisible::OnBecameInvisible);
    // Remembered only after subscribing. A renderer set while enabled is polled by
    // GlobalFixedUpdate at once, but its event is followed only from the next enable.
    _listened = _renderer;
  }
}

void EnemyVisible::OnDisable() {
  MonoCache::OnDisable();
  if (engine::Renderer* renderer = _listened.Get())
    renderer->BecameInvisible().Remove(*this, &EnemyVisible::OnBecameInvisible);
  _listened = nullptr;
}

void EnemyVisible::OnBecameInvisible() { OnBecameInvisibleEvent.Invoke(); }

// Polling also covers a body that was never in view and so has no leaving to report. Listeners
// must accept repeated calls; without a renderer nothing is raised.
void EnemyVisible::GlobalFixedUpdate() {
  const engine::Renderer* renderer = _renderer.Get();
  if (renderer != nullptr && !renderer->IsVisible()) OnBecameInvisibleEvent.Invoke();
}

}  // namespace game
