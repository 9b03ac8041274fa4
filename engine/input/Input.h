// Input: the polling facade over the current world's InputSystem — keys, mouse buttons,
// pointer, axes and the touch that the mouse stands in for on the desktop.
// Depends on InputSystem. Main thread only.
#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Glm.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen this frame.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f, 0.0f};       // screen pixels, origin bottom-left
  Vec2 deltaPosition{0.0f, 0.0f};  // motion this frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  // Held at the end of this frame / went down / went up during this frame.
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  [[nodiscard]] static bool AnyKey();
  [[nodiscard]] static bool AnyKeyDown();

  // Mouse buttons 0 (left), 1 (right), 2 (middle); others are std::out_of_range.
  [[nodiscard]] static bool GetMouseButton(int button);
  [[nodiscard]] static bool GetMouseButtonDown(int button);
  [[nodiscard]] static bool GetMouseButtonUp(int button);
  // Pointer position in screen pixels, origin bottom-left (z is 0).
  [[nodiscard]] static Vec3 mousePosition();
  // Pointer motion this frame in pixels.
  [[nodiscard]] static Vec2 mouseDelta();
  [[nodiscard]] static Vec2 mouseScrollDelta();

  // Axes: "Mouse X" / "Mouse Y" are the pointer motion this frame times 0.1 (a sensitivity
  // that turns pixels into the small per-frame steps look controls expect); "Mouse
  // ScrollWheel" is the wheel's y; "Horizontal" / "Vertical" are -1, 0 or 1 from the arrows
  // and WASD, without smoothing. Another name is an invalid-argument error naming it.
  [[nodiscard]] static float GetAxis(std::string_view name);
  // GetAxis without smoothing (the same values: no axis here is smoothed).
  [[nodiscard]] static float GetAxisRaw(std::string_view name) { return GetAxis(name); }

  // Touches this frame. On the desktop the left mouse button is touch 0: Began in the frame
  // it goes down, Moved or Stationary while held, Ended in the frame it goes up (a press and
  // release within one frame reports Ended).
  [[nodiscard]] static int touchCount();
  // Touch by index; an index outside 0..touchCount()-1 is std::out_of_range.
  [[nodiscard]] static Touch GetTouch(int index);
  [[nodiscard]] static bool touchSupported() { return true; }
  [[nodiscard]] static bool mousePresent();

  // The ratio the "Mouse X" / "Mouse Y" axes apply to pixel motion.
  static constexpr float kMouseAxisScale = 0.1f;
};

}  // namespace engine
