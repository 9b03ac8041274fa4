// GuiLabels: immediate-mode text labels — code asks for a label during the frame, the
// drawing backend shows the frame's labels, and the list is cleared at the end of the frame.
// Rects are in screen pixels from the top-left corner, y down, as immediate-mode GUIs lay out.
// Depends on UiSystem. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine::ui {

struct GuiLabel {
  Rect rect;  // top-left origin, y down
  std::string text;
  int fontSize = 14;
  Color color = Color::White();
};

class GuiLabels {
 public:
  // Queues a label for this frame (drawn with the default font, upper-left aligned).
  static void Label(const Rect& rect, std::string text, int fontSize = 14, const Color& color = Color::White());
  // The labels queued so far this frame, in call order.
  [[nodiscard]] static const std::vector<GuiLabel>& Frame();
};

}  // namespace engine::ui
