// Screen: the size in pixels of the surface the game draws to. The backend sets it when the
// window opens or resizes; headless runs keep the default 1280x720. Stored per world in the
// RenderWorld, so tests start from the default. Main thread only.
#pragma once

namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // Width of the drawing surface in pixels.
  [[nodiscard]] static int Width();
  // Height of the drawing surface in pixels.
  [[nodiscard]] static int Height();
  // Sets the surface size; non-positive sizes are an invalid-argument error.
  static void SetResolution(int width, int height);
};

}  // namespace engine
