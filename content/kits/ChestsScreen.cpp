// ChestsScreen: building the chest test screen and its cell. Depends on kits/chests,
// engine/ui and engine/input. Main thread only.
#include "content/kits/ChestsScreen.h"

#include <string>

#include <fmt/format.h>

#include "content/kits/KitGridLayout.h"
#include "content/kits/KitIcons.h"
#include "content/kits/KitRectReport.h"
#include "content/kits/KitScenes.h"
#include "content/kits/KitUi.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/UiObject.h"
#include "kits/chests/VornChestUI.h"

namespace content::kits {
namespace {

using engine::ui::UiObject;

// Puts together a chest cell template and a scene in which the kit's VornTestOpeningChest is given
// a panel to fill, the template's name and the chests it can add. BuildChestsScreen refers to the
// cell by that name alone and does not call BuildChestCell. A click reaches a chest through its
// cell's button, while the U key goes through the driver's list. The cell size is shared, so the
// template and the grid slots stay equal.
constexpr engine::Vec2 kCellSize{220.0f, 170.0f};

}  // namespace

engine::GameObject& BuildChestCell() {
  engine::GameObject& root = UiObject::Create(kChestCellTemplate);
  Place(root, {0.0f, 0.0f}, kCellSize);
  root.AddComponent<engine::ui::Image>().SetColor(palette::kCell);
  auto& button = root.AddComponent<engine::ui::Button>();
  auto& cell = root.AddComponent<vorn::VornChestUI>();
  button.onClick.AddPersistentListener(cell, &vorn::VornChestUI::Click);
  engine::GameObject& icon = UiObject::Create("Icon", &root.transform());
  Place(icon, {0.0f, 20.0f}, {100.0f, 100.0f});
  auto& iconImage = icon.AddComponent<engine::ui::Image>();
  // The icon takes no pointer hits, so a click on it still reaches the button on the root.
  iconImage.SetRaycastTarget(false);
  iconImage.SetPreserveAspect(true);
  cell.icons = engine::Ref<engine::ui::Image>(&iconImage);
  cell.timer = engine::Ref<engine::ui::Text>(
      &Label(root.transform(), "Timer", "", 22, {0.0f, -58.0f}, {214.0f, 30.0f}, palette::kText));
  return root;
}

void ChestsScreenKeys::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::U)) return;
  vorn::VornTestOpeningChest* driver = screen.Get();
  vorn::VornOpeningChests* list = driver != nullptr ? driver->ChestTest() : nullptr;
  // A missing driver and a driver without a list both end here, and the key then does nothing.
  if (list == nullptr) return;
  for (const auto& chest : list->Chests()) {
    if (chest->IsOutTime() && chest->CurrentUiElement() != nullptr) {
      // One press uses at most one chest, the earliest match in list order. Returning at once also
      // keeps the loop from walking on over a list that Use may have changed.
      chest->Use();
      return;
    }
  }
}

void BuildChestsScreen() {
  RegisterKitIcons();
  engine::Transform& canvas =
      ScreenCanvas("Chests", "A: add a random chest    U: use the first open chest    click an open chest: use it");
  engine::GameObject& list = Panel(canvas, "ChestList", {0.0f, -30.0f}, {1220.0f, 580.0f}, palette::kPanel);
  auto& layout = list.AddComponent<KitGridLayout>();
  layout.cellSize = kCellSize;
  layout.spacing = {12.0f, 12.0f};
  // Five columns take 5 * 220 + 4 * 12 + 2 * 12 = 1172 of the panel's 1220 units, and three rows
  // take 558 of its 580.
  layout.columns = 5;
  layout.padding = 12.0f;
  list.AddComponent<KitRectReport>().screen = kChestsScene;

  engine::GameObject& driverObject = engine::GameObject::Create("ChestScreen");
  auto& driver = driverObject.AddComponent<vorn::VornTestOpeningChest>();
  driver.content = engine::Ref<engine::Transform>(&list.transform());
  driver.prefab = engine::TemplateRef(kChestCellTemplate);
  // A chest that does not load is left out, so the driver may get fewer than three.
  for (const char* name : {"ChestWood", "ChestSilver", "ChestGold"})
    if (auto chest = engine::Resources::Load<vorn::VornChest>(std::string("Kits/Chests/") + name))
      driver.chests.push_back(chest);
  driverObject.AddComponent<ChestsScreenKeys>().screen = engine::Ref<vorn::VornTestOpeningChest>(&driver);
  engine::Log::Info(fmt::format("{}: screen built", kChestsScene));
}

}  // namespace content::kits
