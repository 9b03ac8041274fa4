// VornItem: base of the inventory's item data assets — icon and rarity — and of the copy an
// inventory holds, which knows its inventory and its cell. VornItemAsset<T> gives an item
// type the data-asset plumbing. Depends on engine/core Resources. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "kits/inventory/Rare.h"

namespace vorn {

class VornInventory;
class VornItemUI;

class VornItem : public engine::ScriptableObject {
 public:
  // Name of the item's sprite (assets/sprites/<name>.png, or one content registered); empty
  // for none.
  std::string icons;
  Rare rare = Rare::Common;

  // The inventory holding this copy and its cell (null for an asset not in an inventory).
  [[nodiscard]] VornInventory* CurrentInventory() const { return _currentInventory; }
  [[nodiscard]] VornItemUI* CurrentUi() const { return _currentUi.Get(); }

  // Stores the inventory and the cell.
  virtual void Init(VornInventory* inventory, VornItemUI* ui);
  // Moves the cell's object to that position among its siblings.
  virtual void SetSiblingIndex(int index);
  // The icon sprite, or null when `icons` is empty.
  [[nodiscard]] std::shared_ptr<engine::ui::Sprite> IconSprite() const;
  // Forgets the inventory (it is going away).
  void ForgetInventory() { _currentInventory = nullptr; }

 private:
  VornInventory* _currentInventory = nullptr;
  engine::Ref<VornItemUI> _currentUi;
};

// Data-asset plumbing for an item type T (which declares engine::Fields<T>).
template <class T>
using VornItemAsset = engine::Asset<T, VornItem>;

}  // namespace vorn
