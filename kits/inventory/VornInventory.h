// VornInventory: a bounded list of items, each a private copy of an item asset with a cell
// made from a template under the grid, kept in display order (rarest first, stable), and a
// shared tools panel placed at a chosen cell. Depends on VornItem, VornItemUI and
// engine/core templates. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "kits/inventory/VornItem.h"
#include "kits/inventory/VornItemUI.h"

namespace vorn {

class VornInventory {
 public:
  // Stores the grid parent, the cell template, the capacity and (optionally) the tools panel.
  VornInventory(engine::ui::RectTransform* contentInventory, engine::TemplateRef prefabGrid, int countGrid,
                engine::GameObject* objectTools = nullptr);
  // Cells and items outlive the inventory only as orphans: they forget it here.
  ~VornInventory();
  VornInventory(const VornInventory&) = delete;
  VornInventory& operator=(const VornInventory&) = delete;

  // Adds a copy of the item with a new cell and re-sorts; false (nothing added, no cell)
  // when the inventory is full or the item is null. An item whose cell set-up throws is not
  // added and its cell goes.
  bool AddItems(const std::shared_ptr<VornItem>& item);
  // Adds every item in order; false and nothing added when they do not all fit or one is null.
  bool AddItems(const std::vector<std::shared_ptr<VornItem>>& items);
  // Number of items held.
  [[nodiscard]] int GetSizeInventory() const { return static_cast<int>(myItems.size()); }
  // Instantiates the cell template under the grid and initialises its cell; a template
  // without a VornItemUI is a logic error naming it (and leaves no object behind).
  VornItemUI& CreateCell();
  // Orders the items rarest first, keeping the order of equal rarities, and the cells to match.
  void SortList();
  // Moves the tools panel to the cell (x and y of its local position) and shows (true) or
  // hides (false) it; nothing without a panel.
  void HideTools(VornItemUI& itemUI, bool hide);

  // The items held, in display order.
  [[nodiscard]] const std::vector<std::shared_ptr<VornItem>>& Items() const { return myItems; }
  [[nodiscard]] int CountGrid() const { return countGrid; }
  [[nodiscard]] engine::GameObject* ObjectTools() const { return objectTools.Get(); }

 private:
  int countGrid;
  engine::Ref<engine::ui::RectTransform> contentInventory;
  engine::TemplateRef prefabGrid;
  std::vector<std::shared_ptr<VornItem>> myItems;
  engine::Ref<engine::GameObject> objectTools;
};

}  // namespace vorn
