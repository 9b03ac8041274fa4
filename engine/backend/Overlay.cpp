// Overlay: labels and the demo ad card. Depends on UiBatcher, engine/ui and engine/services.
// Main thread only.
#include "engine/backend/Overlay.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Font.h"
#include "engine/ui/GuiLabels.h"

namespace engine {

// Builds what is drawn above the canvases: the frame's labels, then a dimmed screen with a centred
// ad card if one is showing. AddOverlay asks ShowingAdCard whether to go on, and both it and
// AdCardTextSize take the card's place from AdCardRect, so panel and text agree.
DemoAdNetwork* ShowingAdCard() {
  if (!World::HasCurrent() || World::Current().FindSystem<Services>() == nullptr) return nullptr;
  auto* demo = dynamic_cast<DemoAdNetwork*>(&Services::Ads());
  return demo != nullptr && demo->IsShowingCard() ? demo : nullptr;
}

// Centres a card of 60% width and 50% height: 1280x720 gives x 256, y 180, width 768, height 360.
Rect AdCardRect(int screenWidth, int screenHeight) {
  const float w = static_cast<float>(screenWidth) * 0.6f, h = static_cast<float>(screenHeight) * 0.5f;
  return {(static_cast<float>(screenWidth) - w) * 0.5f, (static_cast<float>(screenHeight) - h) * 0.5f, w, h};
}

void AddOverlay(UiBatcher& batcher, int screenWidth, int screenHeight) {
  for (const ui::GuiLabel& label : ui::GuiLabels::Frame()) batcher.Add(label);
  const DemoAdNetwork* card = ShowingAdCard();
  if (card == nullptr) return;
  // Queue order is paint order: the dimmer, a yellow panel 4 pixels larger on each side that
  // remains visible as a border, then the card and its text.
  batcher.AddPanel({0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}, {0, 0, 0, 0.55f});
  const Rect r = AdCardRect(screenWidth, screenHeight);
  batcher.AddPanel({r.x - 4, r.y - 4, r.width + 8, r.height + 8}, Color::Yellow());
  batcher.AddPanel(r, {0.12f, 0.14f, 0.2f, 1.0f});
  const std::string text = card->CardText();
  batcher.AddCenteredText(ui::Font::Default(), text, r, AdCardTextSize(text, screenWidth, screenHeight),
                          Color::White());
}

int AdCardTextSize(std::string_view text, int screenWidth, int screenHeight) {
  // Below this a line is no longer read; it may then pass the card's sides.
  constexpr int kSmallest = 8;
  const ui::Font& font = *ui::Font::Default();
  const float room = AdCardRect(screenWidth, screenHeight).width * 0.9f;
  // A height of 720 starts at 30, and heights below 312 start at 12; the loop then shrinks by one
  // until the text fits 90% of the card's width.
  int size = std::max(12, screenHeight / 24);
  while (size > kSmallest && font.Measure(text, static_cast<float>(size), 1.0f).x > room) --size;
  return size;
}

}  // namespace engine
