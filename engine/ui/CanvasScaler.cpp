// CanvasScaler: the scale factor formula. Depends on glm. Main thread only.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasScaler::SetMatchWidthOrHeight(float v) { _match = std::clamp(v, 0.0f, 1.0f); }

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor;
  if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float logWidth = std::log2(screen.x / _referenceResolution.x);
  const float logHeight = std::log2(screen.y / _referenceResolution.y);
  // Interpolating the logarithms makes the blend geometric: with reference 800x600 and screen
  // 1600x600 the logs are 1 and 0, so match 0.5 gives 2^0.5, about 1.41, where a plain average of
  // the factors gives 1.5.
  return std::exp2(logWidth + (logHeight - logWidth) * _match);
}

}  // namespace engine::ui
