// UiObject: making game objects whose transform is a RectTransform, the way every UI
// element starts. Depends on engine/core GameObject and RectTransform. Main thread only.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class UiObject {
 public:
  // Creates an active object with a RectTransform, under `parent` (keeping local values) or
  // at the top of the active scene.
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  // The object's RectTransform; a logic error when it has a plain Transform.
  [[nodiscard]] static RectTransform& Rect(GameObject& object);
};

}  // namespace engine::ui
