// VornUIText: gives the text next to it the framework's font from the UI settings, so every
// framework text shares one font. Depends on VornUiManager and engine/ui Text.
// Main thread only.
#pragma once

#include "engine/core/Component.h"

namespace vorn {

class VornUIText : public engine::Behaviour {
 public:
  // Before the first frame: the UI settings' font, when the object has a text, the manager
  // exists and its settings name a font.
  void Start() override;
};

}  // namespace vorn
