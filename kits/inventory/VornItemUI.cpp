// VornItemUI: the icon and the rarity colours. Depends on engine/ui. Main thread only.
#include "kits/inventory/VornItemUI.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vorn {

// Gives cells their shared visuals, the icon and the rarity tint; without an image SetIcons does
// nothing.
void VornItemUI::SetIcons(const std::shared_ptr<engine::ui::Sprite>& icon) {
  if (engine::ui::Image* image = icons.Get()) image->SetSprite(icon);
}

engine::Color VornItemUI::GetColorRare(Rare rare) {
  switch (rare) {
    case Rare::Common:
      return {0.49f, 0.54f, 0.57f, 1.0f};
    case Rare::Rare:
      return {0.10f, 0.24f, 0.53f, 1.0f};
    case Rare::Epic:
      return {0.35f, 0.07f, 0.55f, 1.0f};
    case Rare::Legendary:
      return {0.57f, 0.19f, 0.51f, 1.0f};
  }
  // Reached only by a number cast to Rare, such as 4. VornInventory::AddItems relies on such a
  // throw during cell set-up to remove the new cell.
  throw std::out_of_range(fmt::format("rare: {} is not a rarity; use Common (0), Rare (1), Epic (2) or Legendary (3)",
                                      static_cast<int>(rare)));
}

}  // namespace vorn
