// EventSystem: turns the pointer (mouse, or the primary touch it stands in for) into UI
// events each frame — press, release, click (press and release over the same handler without
// a drag), and drag begin / drag / end once the pointer moved pixelDragThreshold pixels from
// where it was pressed. Events go to the first object from the hit object upwards that
// handles them. Depends on UiSystem, PointerHandlers and engine/input. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class EventSystem : public Behaviour {
 public:
  // The most recently enabled event system, or null.
  [[nodiscard]] static EventSystem* current();

  // Distance in pixels the pointer must move from the press before a drag begins.
  [[nodiscard]] int pixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int v) { _dragThreshold = v; }

  // UI hits at the event's position, front to back (replaces `results`).
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  // True when the pointer is over a raycast-target UI graphic now.
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;

  // Reads the pointer and dispatches this frame's events (called by Update).
  void Process();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override { Process(); }

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> pressHit;  // object hit at the press
    Ref<GameObject> clickTarget;
    bool pressed = false;
  };
  void ProcessPress(Pointer& p, Vec2 position);
  void ProcessHeld(Pointer& p, Vec2 position, Vec2 delta);
  void ProcessRelease(Pointer& p, Vec2 position);
  void CancelAll();

  int _dragThreshold = 10;
  std::array<Pointer, 3> _pointers;
};

}  // namespace engine::ui
