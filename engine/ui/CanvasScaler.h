// CanvasScaler: how big a canvas's units are in screen pixels — a constant factor, or the
// factor that maps a reference resolution onto the screen, matching width, height or a
// blend of both. Depends on engine/core Behaviour. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Glm.h"

namespace engine::ui {

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  [[nodiscard]] ScaleMode uiScaleMode() const { return _mode; }
  void SetUiScaleMode(ScaleMode m) { _mode = m; }
  // ConstantPixelSize: canvas units per pixel inverse (2 = everything twice as big).
  [[nodiscard]] float scaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float v) { _scaleFactor = v; }
  // ScaleWithScreenSize: the resolution the layout was designed for.
  [[nodiscard]] Vec2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vec2 v) { _referenceResolution = v; }
  // 0 matches width, 1 height; values between blend the two on a logarithmic scale, so a
  // screen twice as wide and half as tall keeps scale 1 at 0.5. Clamped to 0..1.
  [[nodiscard]] float matchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float v);

  // Screen pixels per canvas unit for a screen of this size.
  [[nodiscard]] float ComputeScaleFactor(Vec2 screenSize) const;

 private:
  ScaleMode _mode = ScaleMode::ConstantPixelSize;
  float _scaleFactor = 1.0f;
  Vec2 _referenceResolution{800.0f, 600.0f};
  float _match = 0.0f;
};

}  // namespace engine::ui
