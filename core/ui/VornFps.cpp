// VornFps measuring and label. Each period's lowest and highest rate start from its own first
// sample and both are tested on every frame, so neither inherits a value from an earlier
// period. Main thread only.
#include "core/ui/VornFps.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Rect.h"
#include "engine/ui/GuiLabels.h"

namespace vorn {

void VornFps::RegisterFpsConsoleTemplate() {
  engine::Templates::Register(std::string(kFpsConsoleTemplate), []() -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(std::string(kFpsConsoleTemplate));
    root.AddComponent<VornFps>();
    return root;
  });
}

void VornFps::Measure(float dt) {
  if (_timer <= 0) {
    if (_framesPassed > 0) {
      _minFramerateLast = _minFramerate;
      _maxFramerateLast = _maxFramerate;
      _avgFramerate = std::trunc(_fpsTotal / _framesPassed);
    }
    _minFramerate = 0;
    _fpsTotal = 0;
    _framesPassed = 0;
    _maxFramerate = 0;
    _timer = refresh;
  }
  if (!(dt > 0)) return;
  const float rate = std::trunc(1.0f / dt);
  if (!std::isfinite(rate)) return;
  _timer -= dt;
  _minFramerate = _framesPassed == 0 ? rate : std::min(_minFramerate, rate);
  _maxFramerate = _framesPassed == 0 ? rate : std::max(_maxFramerate, rate);
  _fpsTotal += rate;
  _framesPassed += 1;
}

std::string VornFps::LabelText() const {
  return fmt::format("AVG:{}; MIN:{}; MAX:{}", _avgFramerate, _minFramerateLast, _maxFramerateLast);
}

void VornFps::LateUpdate() { engine::ui::GuiLabels::Label(engine::Rect{5, 40, 100, 25}, LabelText(), 20); }

}  // namespace vorn
