// FlickerFeedback: colour phases on the renderer's own material and their undoing.
// Depends on Renderer, Material. Main thread only.
#include "engine/feedback/FlickerFeedback.h"

#include <cmath>

namespace engine {

void FlickerFeedback::OnPlay() {
  Renderer* renderer = _target.Get();
  if (renderer == nullptr) return;
  if (!_holdsOriginal) {
    _original = renderer->material().color();
    _holdsOriginal = true;
  }
  ShowPhase(0.0f);
}

void FlickerFeedback::OnAdvance(float elapsed) { ShowPhase(elapsed); }

void FlickerFeedback::ShowPhase(float elapsed) {
  Renderer* renderer = _target.Get();
  if (renderer == nullptr || !_holdsOriginal) return;
  bool flicker = true;
  if (_period > 0.0f) flicker = static_cast<long long>(std::floor(elapsed / (_period * 0.5f))) % 2 == 0;
  renderer->material().SetColor(flicker ? _flickerColor : _original);
}

void FlickerFeedback::Restore() {
  if (!_holdsOriginal) return;
  _holdsOriginal = false;
  if (Renderer* renderer = _target.Get()) renderer->material().SetColor(_original);
}

}  // namespace engine
