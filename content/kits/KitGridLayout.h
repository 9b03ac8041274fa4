// KitGridLayout: the kit screens' cell grid — lays the active children of its rect out in rows
// from the top-left, in sibling order. Depends on engine/ui RectTransform. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace content::kits {

// Lays its active children out in rows from the top-left, in sibling order, each centred in
// its slot (so a cell's local position is its slot's centre).
class KitGridLayout : public engine::Behaviour {
 public:
  engine::Vec2 cellSize{120.0f, 120.0f};
  engine::Vec2 spacing{8.0f, 8.0f};
  int columns = 4;
  float padding = 8.0f;

  void LateUpdate() override { Apply(); }
  // Places the children now.
  void Apply();
};

}  // namespace content::kits
