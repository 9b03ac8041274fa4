// VornInventory: adding, sorting and the tools panel. Depends on engine/core templates and
// world. Main thread only.
#include "kits/inventory/VornInventory.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace vorn {

// Keeps item copies and their cells in step: each add clones the item, builds a cell, links the
// two and re-sorts, so list order and sibling order agree. The inventory owns the copies but
// refers to cells, grid and panel through handles that may go null.
VornInventory::VornInventory(engine::ui::RectTransform* contentInventory, engine::TemplateRef prefabGrid, int countGrid,
                             engine::GameObject* objectTools)
    : countGrid(countGrid),
      contentInventory(contentInventory),
      prefabGrid(std::move(prefabGrid)),
      objectTools(objectTools) {}

VornInventory::~VornInventory() {
  // Items may still be held elsewhere through shared pointers, so both they and their cells must
  // drop the raw pointer to this inventory.
  for (const auto& item : myItems) {
    item->ForgetInventory();
    if (VornItemUI* ui = item->CurrentUi()) ui->Init(nullptr);
  }
}

bool VornInventory::AddItems(const std::shared_ptr<VornItem>& item) {
  if (!item || GetSizeInventory() >= countGrid) return false;
  // Copying keeps the cell link and later changes off the shared asset, and lets one asset be
  // added many times.
  std::shared_ptr<VornItem> copy = engine::Resources::Instantiate(*item);
  VornItemUI& cell = CreateCell();
  try {
    copy->Init(this, &cell);
  } catch (...) {
    // An item that cannot show itself (a rarity outside Rare, say) leaves no empty cell behind.
    engine::World::Current().DestroyImmediate(cell.gameObject());
    throw;
  }
  myItems.push_back(std::move(copy));
  SortList();
  return true;
}

bool VornInventory::AddItems(const std::vector<std::shared_ptr<VornItem>>& items) {
  // Summed in long long so a huge list cannot overflow: 18 held plus 3 new against 20 places is
  // refused whole.
  if (static_cast<long long>(countGrid) <
      static_cast<long long>(GetSizeInventory()) + static_cast<long long>(items.size()))
    return false;
  // Checked before the loop so a null cannot leave half the list added. An exception from a cell's
  // set-up still can: items added before it stay.
  if (std::any_of(items.begin(), items.end(), [](const auto& item) { return !item; })) return false;
  for (const auto& item : items) AddItems(item);
  return true;
}

VornItemUI& VornInventory::CreateCell() {
  engine::GameObject& object = engine::Instantiate(prefabGrid, contentInventory.Get());
  auto* cell = object.GetComponent<VornItemUI>();
  if (cell == nullptr) {
    engine::World::Current().DestroyImmediate(object);
    throw std::logic_error("the inventory cell template '" + prefabGrid.Name() +
                           "' has no VornItemUI; add a cell component to its root");
  }
  cell->Init(this);
  return *cell;
}

void VornInventory::SortList() {
  std::vector<std::shared_ptr<VornItem>> sorted = myItems;
  // Stability keeps insertion order within a rarity: Common A, Epic B, Common C becomes B, A, C.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return static_cast<int>(a->rare) > static_cast<int>(b->rare); });
  myItems = std::move(sorted);
  for (size_t i = 0; i < myItems.size(); ++i) myItems[i]->SetSiblingIndex(static_cast<int>(i));
}

void VornInventory::HideTools(VornItemUI& itemUI, bool hide) {
  engine::GameObject* panel = objectTools.Get();
  if (panel == nullptr) return;
  const glm::vec3 at = itemUI.transform().LocalPosition();
  // A UI panel is placed by its anchored position; any other keeps its own z, so its depth does
  // not change.
  if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&panel->transform()))
    rect->SetAnchoredPosition({at.x, at.y});
  else
    panel->transform().SetLocalPosition({at.x, at.y, panel->transform().LocalPosition().z});
  panel->SetActive(hide);
}

}  // namespace vorn
