// VornUIText: the font hand-over at start. Depends on VornUiManager and engine/ui Text.
// Main thread only.
#include "core/ui/VornUIText.h"

#include "core/ui/VornUiManager.h"
#include "engine/ui/Text.h"

namespace vorn {

void VornUIText::Start() {
  auto* text = GetComponent<engine::ui::Text>();
  if (text == nullptr || !VornUiManager::HasInstance()) return;
  // Without settings (or a font named in them) the text keeps its own font rather than none.
  const auto& settings = VornUiManager::Instance()->settings;
  if (!settings) return;
  if (auto font = settings->Font()) text->SetFont(std::move(font));
}

}  // namespace vorn
