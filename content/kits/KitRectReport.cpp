// KitRectReport: the panel's screen rectangle as a log line. Depends on engine/ui and
// engine/render. Main thread only.
#include "content/kits/KitRectReport.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace content::kits {

void KitRectReport::Start() {
  auto* image = gameObject().GetComponent<engine::ui::Image>();
  if (image == nullptr) return;
  const auto corners = image->rectTransform().WorldCorners();
  const engine::Color& c = image->color();
  engine::Log::Info(fmt::format("{}: image rect {:.0f} {:.0f} {:.0f} {:.0f} colour {} {} {}", screen, corners[0].x,
                                corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y,
                                engine::ChannelToByte(c.r), engine::ChannelToByte(c.g), engine::ChannelToByte(c.b)));
}

}  // namespace content::kits
