// GuiLabels: forwarding to the UI system's per-frame list. Main thread only.
#include "engine/ui/GuiLabels.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void GuiLabels::Label(const Rect& rect, std::string text, int fontSize, const Color& color) {
  UiSystem::Current().AddLabel({rect, std::move(text), fontSize, color});
}

const std::vector<GuiLabel>& GuiLabels::Frame() { return UiSystem::Current().Labels(); }

}  // namespace engine::ui
