// PointerEventData and RaycastResult: what the event system tells pointer handlers, and one
// hit of a UI raycast. Depends on engine/core Ref. Main thread only.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Glm.h"

namespace engine::ui {

class Graphic;

// One graphic under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vec2 screenPosition{0.0f, 0.0f};
  int sortingOrder = 0;  // of the graphic's root canvas
  int depth = 0;         // drawing order within that canvas (higher is in front)
  int index = 0;         // position in the sorted results (0 = front)

  [[nodiscard]] bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

class PointerEventData {
 public:
  // Pointer ids: -1 left mouse button (the default pointer), -2 right, -3 middle.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  Vec2 position{0.0f, 0.0f};       // screen pixels, origin bottom-left
  Vec2 delta{0.0f, 0.0f};          // motion since the last frame
  Vec2 pressPosition{0.0f, 0.0f};  // where the press began
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  float clickTime = 0.0f;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerPress;  // object that received the press (or will receive the click)
  Ref<GameObject> pointerDrag;   // object that receives drag events

  // Handlers may mark the event used; later handlers of the same event can check it.
  void Use() { _used = true; }
  [[nodiscard]] bool used() const { return _used; }
  void Reset() { _used = false; }

 private:
  bool _used = false;
};

}  // namespace engine::ui
