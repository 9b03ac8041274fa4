// MoneyObjectUi: one floating money text ("+12 $") shown at a point of the 3D world. The engine
// draws text only on screen-space canvases, so the text lives on one and follows the screen
// point of its world position through the main camera every frame (hidden while the point is
// behind the camera or there is no camera). Depends on ExtensionString, engine/ui Text and engine/render Camera.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class MoneyObjectUi : public engine::Behaviour {
 public:
  // "+", the compact number text of the amount, " $": "+19 $", "+1.5K $".
  [[nodiscard]] static std::string MoneyText(std::int32_t amount);

  // Sets the text to the money text of the amount.
  void SetCount(std::int32_t count);
  // Places the text at a world point, at once and again every frame as the camera moves.
  void SetWorldPosition(glm::vec3 position);
  // The world point the text is shown at.
  [[nodiscard]] glm::vec3 WorldPosition() const { return _worldPosition; }

  // --- designer data (template builders and tests) ---
  // The text written by SetCount and by the world message manager.
  void SetText(engine::ui::Text* text) { _text = engine::Ref<engine::ui::Text>(text); }
  [[nodiscard]] engine::ui::Text* Text() const { return _text.Get(); }

 protected:
  // Follows the camera, which moves after the text was placed.
  void LateUpdate() override;

 private:
  // Puts the text over the screen point of its world position; hides it behind the camera.
  void Place();

  engine::Ref<engine::ui::Text> _text;
  glm::vec3 _worldPosition{0.0f};
};

}  // namespace game
