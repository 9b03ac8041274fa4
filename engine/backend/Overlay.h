// Overlay: what is drawn over the canvases every frame — the immediate-mode labels, then the
// demo ad network's house card while it is up — and where that card sits, so the window
// backend can route clicks on it. Depends on UiBatcher, engine/ui GuiLabels and
// engine/services (DemoAdNetwork). Main thread only.
#pragma once

#include <string_view>

#include "engine/backend/UiBatcher.h"
#include "engine/math/Rect.h"

namespace engine {

class DemoAdNetwork;

// The demo ad network of the current world while it shows its card, else null (worlds without
// services never get one created by asking).
[[nodiscard]] DemoAdNetwork* ShowingAdCard();
// The card's rectangle on a screen of this size (pixels, origin bottom-left).
[[nodiscard]] Rect AdCardRect(int screenWidth, int screenHeight);
// The card's font size: one the screen's height suggests, smaller where the text's widest line
// would pass the card's sides (a tall, narrow window).
[[nodiscard]] int AdCardTextSize(std::string_view text, int screenWidth, int screenHeight);
// Queues the frame's labels and, while it is up, the ad card.
void AddOverlay(UiBatcher& batcher, int screenWidth, int screenHeight);

}  // namespace engine
