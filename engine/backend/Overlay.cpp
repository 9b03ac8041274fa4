// Overlay: labels and the demo ad card. Depends on UiBatcher, engine/ui and engine/services.
// Main thread only.
#include "engine/backend/Overlay.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Font.h"
#include "engine/ui/GuiLabels.h"

namespace engine {

DemoAdNetwork* ShowingAdCard() {
  if (!World::HasCurrent() || World::Current().FindSystem<Services>() == nullptr) return nullptr;
  auto* demo = dynamic_cast<DemoAdNetwork*>(&Services::Ads());
  return demo != nullptr && demo->IsShowingCard() ? demo : nullptr;
}

Rect AdCardRect(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth) * 0.6f, h = static_cast<float>(screenHeight) * 0.5f;
  return {(static_cast<float>(screenWidth) - w) * 0.5f, (static_cast<float>(screenHeight) - h) * 0.5f, w, h};
}

void AddOverlay(UiBatcher& batcher, int screenWidth, int screenHeight) {
  for (const ui::GuiLabel& label : ui::GuiLabels::Frame()) batcher.Add(label);
  const DemoAdNetwork* card = ShowingAdCard();
  if (card == nullptr) return;
  batcher.AddPanel({0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, {0, 0, 0, 0.55f});
  const Rect r = AdCardRect(screenWidth, screenHeight);
  batcher.AddPanel({r.x - 4, r.y - 4, r.width + 8, r.height + 8}, Color::Yellow());
  batcher.AddPanel(r, {0.12f, 0.14f, 0.2f, 1.0f});
  const int size = std::max(12, screenHeight / 24);
  batcher.AddCenteredText(ui::Font::Default(), card->CardText(), r, size, Color::White());
}

}  // namespace engine
