// KitGridLayout: placing the cells. Depends on engine/ui RectTransform. Main thread only.
#include "content/kits/KitGridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content::kits {

// Places children from the rect's current size on every LateUpdate, so hiding one moves the later
// ones up a slot. Without a RectTransform or at least one column it leaves them alone, which keeps
// zero out of the divisions.
void KitGridLayout::Apply() {
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(&transform());
  if (rect == nullptr || columns < 1) return;
  const engine::Rect area = rect->rect();
  int slot = 0;
  for (int i = 0; i < transform().ChildCount(); ++i) {
    engine::Transform& child = transform().GetChild(i);
    if (!child.gameObject().ActiveSelf()) continue;
    const int column = slot % columns, row = slot / columns;
    ++slot;
    const float x =
        area.x + padding + cellSize.x * (static_cast<float>(column) + 0.5f) + spacing.x * static_cast<float>(column);
    // Rows count down from the top edge: with the defaults, row 1 is centred 8 + 180 + 8 = 196
    // below it.
    const float y = area.y + area.height - padding - cellSize.y * (static_cast<float>(row) + 0.5f) -
                    spacing.y * static_cast<float>(row);
    child.SetLocalPosition({x, y, child.LocalPosition().z});
  }
}

}  // namespace content::kits
