// VornItemUI: base of an inventory cell — its icon image, the inventory it belongs to, and
// the rarity colours cells tint with. Depends on engine/ui Image and Rare. Main thread only.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "kits/inventory/Rare.h"

namespace vorn {

class VornInventory;

class VornItemUI : public engine::Behaviour {
 public:
  // The cell's icon image (designer reference).
  engine::Ref<engine::ui::Image> icons;

  // Puts the sprite into the icon image.
  void SetIcons(const std::shared_ptr<engine::ui::Sprite>& icon);
  // The tint of a rarity; a value outside Rare is an out-of-range error naming "rare".
  [[nodiscard]] static engine::Color GetColorRare(Rare rare);
  // Stores the inventory (null: the inventory is gone).
  virtual void Init(VornInventory* inventory) { _currentInventory = inventory; }
  // The cell's button.
  virtual void Click() = 0;
  // The inventory this cell belongs to, or null.
  [[nodiscard]] VornInventory* CurrentInventory() const { return _currentInventory; }

 private:
  VornInventory* _currentInventory = nullptr;
};

}  // namespace vorn
