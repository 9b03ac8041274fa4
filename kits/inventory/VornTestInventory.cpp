// VornTestInventory: the screen's set-up, the S key and the tab handlers. Depends on
// engine/input, engine/core Random and templates. Main thread only.
#include "kits/inventory/VornTestInventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace vorn {

// Start makes the tools panel first and hides it, because the inventory is handed the panel as it
// is created and gets null when no template is set. From then on Update turns an S press into
// AddRandomItem, the tab handlers pass their index to one of two independent tab bars, and
// HideTools moves the one shared panel from cell to cell.
void VornTestInventory::Start() {
  if (panelTools) {
    engine::GameObject& panel = engine::Instantiate(panelTools, toolsContent.Get());
    spawnPanelTools = engine::Ref<engine::GameObject>(&panel);
    panel.SetActive(false);
  }
  inventoryWeapons = std::make_unique<VornInventory>(content.Get(), prefab, kCapacity, spawnPanelTools.Get());
  inventoryTabs.OpenTab(0);
  inventoryLoadoutTabs.OpenTab(0);
}

void VornTestInventory::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) AddRandomItem();
}

void VornTestInventory::AddRandomItem() {
  // Any index into an empty list would make at() throw.
  if (!inventoryWeapons || testItems.empty()) return;
  inventoryWeapons->AddItems(
      testItems.at(static_cast<size_t>(engine::Random::Range(0, static_cast<int>(testItems.size())))));
}

void VornTestInventory::OpenTabTypeInv(int id) { inventoryTabs.OpenTab(id); }

void VornTestInventory::OpenLoadoutTabs(int id) { inventoryLoadoutTabs.OpenTab(id); }

void VornTestInventory::HideTools(VornUiItemWeapons& cell, bool hide) {
  engine::GameObject* panel = spawnPanelTools.Get();
  if (panel == nullptr) return;
  // The local position is taken over unconverted, so the panel lands on the cell only where both
  // parents' spaces line up.
  panel->transform().SetLocalPosition(cell.transform().LocalPosition());
  panel->SetActive(hide);
}

}  // namespace vorn
