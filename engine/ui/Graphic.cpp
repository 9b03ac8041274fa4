// Graphic: rect access and the default hit test.
// Depends on UiObject, Canvas and RectTransformUtility. Main thread only.
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiObject.h"

namespace engine::ui {

RectTransform& Graphic::rectTransform() const { return UiObject::Rect(gameObject()); }

Canvas* Graphic::canvas() const {
  for (Transform* t = &transform(); t != nullptr; t = t->Parent()) {
    Canvas* c = t->GetComponent<Canvas>();
    if (c != nullptr && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

bool Graphic::Raycast(Vec2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

}  // namespace engine::ui
