// MoneyObjectUi: the money text and its placement over the world point. Depends on
// ExtensionString, engine/ui Text and engine/render Camera. Main thread only.
#include "game/economy/MoneyObjectUi.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/flow/ExtensionString.h"

namespace game {

std::string MoneyObjectUi::MoneyText(std::int32_t amount) {
  // Appended in place: GCC 12 takes a chain of temporaries here for an overlapping copy in release builds.
  std::string text = "+";
  text += ExtensionString::FormatNumber(amount);
  text += " $";
  return text;
}

void MoneyObjectUi::SetCount(std::int32_t count) {
  if (engine::ui::Text* text = _text.Get()) text->SetText(MoneyText(count));
}

void MoneyObjectUi::SetWorldPosition(glm::vec3 position) {
  _worldPosition = position;
  Place();
}

void MoneyObjectUi::LateUpdate() { Place(); }

void MoneyObjectUi::Place() {
  const engine::Camera* camera = engine::Camera::main();
  engine::ui::Text* text = _text.Get();
  // Without a camera there is no screen point to stand over: show nothing rather than a text in
  // the corner.
  if (camera == nullptr) {
    if (text != nullptr) text->SetEnabled(false);
    return;
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(_worldPosition);
  // A point behind the camera projects mirrored onto the screen: show nothing rather than that.
  if (text != nullptr) text->SetEnabled(screen.z > 0.0f);
  // Screen-space canvas: world units are screen pixels.
  transform().SetPosition({screen.x, screen.y, 0.0f});
}

}  // namespace game
