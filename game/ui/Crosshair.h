// Crosshair: colours an aiming mark by whether a target is held. Nothing in the game drives it
// yet. Depends on engine/ui Image. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"

namespace game {

class Crosshair : public engine::Behaviour {
 public:
  // Scene data.
  void SetCrosshair(engine::ui::Image* image) { _crosshair = engine::Ref<engine::ui::Image>(image); }
  void SetColorNotTarget(const engine::Color& color) { _colorNotTarget = color; }
  void SetColorTarget(const engine::Color& color) { _colorTarget = color; }

  // The mark takes the target colour while `state` is true, else the other one.
  void SetStateTarget(bool state);

 private:
  engine::Ref<engine::ui::Image> _crosshair;
  engine::Color _colorNotTarget = engine::Color::White();
  engine::Color _colorTarget = engine::Color{1.0f, 0.2f, 0.2f, 1.0f};
};

}  // namespace game
