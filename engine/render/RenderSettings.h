// RenderSettings: scene-wide lighting settings (the ambient colour). Stored per world in the
// RenderWorld, read by the backend. Main thread only.
#pragma once

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
 public:
  // Light added to every surface regardless of the lights (default a dim grey).
  [[nodiscard]] static Color AmbientLight();
  static void SetAmbientLight(const Color& color);
};

}  // namespace engine
