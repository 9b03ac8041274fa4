// InventoryScreen: building the weapon test screen and its templates. Depends on
// kits/inventory, core/ui VornTabBar, engine/ui and engine/input. Main thread only.
#include "content/kits/InventoryScreen.h"

#include <array>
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
#include "kits/inventory/VornItemWeapon.h"
#include "kits/inventory/VornUiItemWeapons.h"

namespace content::kits {
namespace {

using engine::ui::UiObject;

// Builds a weapon screen around the kit's VornTestInventory, which everything here is wired to.
// Two builders make the templates for a weapon cell and its tools panel; BuildInventoryScreen
// gives these to the kit by name, along with the grid, the tools layer, the weapons that load and
// two sets of tabs. Tab buttons and number keys end in the same two kit calls, with indexes from 0
// to 2. The grid constants feed both the layout component and the size of the panel around it, so
// the two agree as long as neither gets numbers of its own.
constexpr engine::Vec2 kCellSize{120.0f, 120.0f};
constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr float kSpacing = 8.0f;
constexpr float kPadding = 8.0f;

engine::ui::Image& Decoration(engine::Transform& parent, const std::string& name, engine::Vec2 position,
                              engine::Vec2 size, const engine::Color& color) {
  auto& image = *Panel(parent, name, position, size, color).GetComponent<engine::ui::Image>();
  // As a raycast target the decoration would take clicks meant for the cell's button beneath it.
  image.SetRaycastTarget(false);
  return image;
}

// A tab button with a dark label that reads on both tab sprites.
engine::ui::Image& TabButton(engine::Transform& parent, const std::string& name, const std::string& text,
                             engine::Vec2 position, engine::Vec2 size) {
  // The white tint lets the tab sprites show in their own colours. The Image is what gets returned
  // because the tab entries hold it; callers reach the button again through its game object.
  engine::ui::Button& button =
      MakeButton(parent, name, text, position, size, engine::Color::White(), palette::kDarkText);
  return *button.gameObject().GetComponent<engine::ui::Image>();
}

}  // namespace

engine::GameObject& BuildWeaponCell() {
  engine::GameObject& root = UiObject::Create(kWeaponCellTemplate);
  Place(root, {0.0f, 0.0f}, kCellSize);
  root.AddComponent<engine::ui::Image>().SetColor(palette::kCell);
  auto& button = root.AddComponent<engine::ui::Button>();
  auto& cell = root.AddComponent<vorn::VornUiItemWeapons>();
  button.onClick.AddPersistentListener(cell, &vorn::VornUiItemWeapons::Click);
  engine::Transform& body = root.transform();

  // Made before the icon so that it lies behind it. This back and the level bar further down both
  // start in the common rarity's colour.
  cell.rareImageBack = engine::Ref<engine::ui::Image>(&Decoration(body, "RareBack", {0.0f, 22.0f}, {108.0f, 64.0f},
                                                                  vorn::VornItemUI::GetColorRare(vorn::Rare::Common)));
  engine::GameObject& icon = UiObject::Create("Icon", &body);
  Place(icon, {0.0f, 22.0f}, {60.0f, 60.0f});
  auto& iconImage = icon.AddComponent<engine::ui::Image>();
  iconImage.SetRaycastTarget(false);
  iconImage.SetPreserveAspect(true);
  cell.icons = engine::Ref<engine::ui::Image>(&iconImage);

  Label(body, "CpCaption", "CP", 15, {-40.0f, -24.0f}, {30.0f, 22.0f}, palette::kMutedText);
  cell.cpValue = engine::Ref<engine::ui::Text>(
      &Label(body, "Cp", "0", 22, {8.0f, -24.0f}, {80.0f, 26.0f}, palette::kText, engine::ui::TextAnchor::MiddleLeft));
  cell.levelValue = engine::Ref<engine::ui::Text>(&Label(body, "Level", "lvl 1", 16, {-26.0f, -45.0f}, {58.0f, 20.0f}));
  // The level text reaches down to -55, and this bar, 3 units high and centred at -56, runs along
  // its lower edge while staying inside the cell, which ends at -60.
  cell.rareImageLevel = engine::Ref<engine::ui::Image>(&Decoration(body, "RareLevel", {-26.0f, -56.0f}, {54.0f, 3.0f},
                                                                   vorn::VornItemUI::GetColorRare(vorn::Rare::Common)));
  // The stars go into the list from left to right, centred at x = 12, 25, 38 and 51. With a width
  // of 10 the last one ends at 56, just inside the cell's right edge at 60, so a fifth would not
  // fit at this step.
  for (int i = 0; i < 4; ++i) {
    engine::ui::Image& star =
        Decoration(body, "Star" + std::to_string(i + 1), {12.0f + 13.0f * static_cast<float>(i), -45.0f},
                   {10.0f, 10.0f}, palette::kStar);
    cell.stars.emplace_back(&star.gameObject());
  }
  engine::GameObject& upgrade = Panel(body, "UpgradeInfo", {46.0f, 46.0f}, {22.0f, 22.0f}, {0.10f, 0.40f, 0.20f, 1.0f});
  Label(upgrade.transform(), "Plus", "+", 18, {0.0f, 0.0f}, {22.0f, 22.0f});
  // Inactive in the template, so the plus mark stays hidden until it is switched on through
  // buttonUpgradeInfo.
  upgrade.SetActive(false);
  cell.buttonUpgradeInfo = engine::Ref<engine::GameObject>(&upgrade);
  return root;
}

engine::GameObject& BuildWeaponTools() {
  engine::GameObject& root = UiObject::Create(kWeaponToolsTemplate);
  // The height of 76 is used again in the pivot below. There 1 + 60 / 76 is about 1.79, which puts
  // the panel's top edge 0.79 * 76 = 60 units under the pivot, level with the cell's bottom edge.
  // Changing only one of the two heights would open a gap or cover part of the cell.
  engine::ui::RectTransform& rect = Place(root, {0.0f, 0.0f}, {220.0f, 76.0f});
  // Hangs just below the cell whose centre it is moved to.
  rect.SetPivot({0.5f, 1.0f + (kCellSize.y / 2.0f) / 76.0f});
  root.AddComponent<engine::ui::Image>().SetColor(palette::kHeader);
  Label(root.transform(), "Title", "Weapon tools", 18, {0.0f, 18.0f}, {200.0f, 26.0f});
  engine::ui::Button& close = MakeButton(root.transform(), "Close", "Close", {0.0f, -16.0f}, {120.0f, 32.0f});
  close.onClick.AddPersistentListener([object = engine::Ref<engine::GameObject>(&root)] {
    if (engine::GameObject* panel = object.Get()) panel->SetActive(false);
  });
  return root;
}

void InventoryScreenKeys::Update() {
  vorn::VornTestInventory* inventory = screen.Get();
  if (inventory == nullptr) return;
  // A key's place in its array is the tab index passed on, counted from 0: key 2 opens inventory
  // tab 1, and key 5 opens loadout 1.
  static constexpr std::array kTypeKeys{engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3};
  static constexpr std::array kLoadoutKeys{engine::KeyCode::Alpha4, engine::KeyCode::Alpha5, engine::KeyCode::Alpha6};
  for (int i = 0; i < 3; ++i) {
    if (engine::Input::GetKeyDown(kTypeKeys[static_cast<size_t>(i)])) inventory->OpenTabTypeInv(i);
    if (engine::Input::GetKeyDown(kLoadoutKeys[static_cast<size_t>(i)])) inventory->OpenLoadoutTabs(i);
  }
  // Escape hides the tools panel without destroying it, and does nothing when there is no panel.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
    if (engine::GameObject* panel = inventory->SpawnPanelTools()) panel->SetActive(false);
}

void BuildInventoryScreen() {
  RegisterKitIcons();
  engine::Transform& canvas = ScreenCanvas(
      "Weapons", "S: add a random weapon    1-3: inventory tabs    4-6: loadouts    click a weapon: tools");

  engine::GameObject& screenObject = UiObject::Create("InventoryScreen", &canvas);
  Place(screenObject, {0.0f, 0.0f}, {1260.0f, 720.0f});
  auto& screen = screenObject.AddComponent<vorn::VornTestInventory>();
  screenObject.AddComponent<InventoryScreenKeys>().screen = engine::Ref<vorn::VornTestInventory>(&screen);
  engine::Transform& body = screenObject.transform();

  // The weapons page: the grid, and above it the layer the tools panel lives in (same rect,
  // so a cell's local position is a place on that layer too).
  const engine::Vec2 gridSize{kPadding * 2 + kCellSize.x * kColumns + kSpacing * (kColumns - 1),
                              kPadding * 2 + kCellSize.y * kRows + kSpacing * (kRows - 1)};
  // With the constants above, gridSize is 1032 by 520. Centred here, the grid spans x from -626 to
  // 406 and y from -280 to 240, which leaves room for the loadout column starting at x = 425 and
  // for the inventory tabs, whose lower edge is at 243. More columns or larger cells would run
  // into them.
  const engine::Vec2 gridAt{-110.0f, -20.0f};
  engine::GameObject& weaponsPage = UiObject::Create("WeaponsPage", &body);
  // Same size and centre as the screen, so gridAt means the same place inside this page as it does
  // for the placeholder pages set directly on the body.
  Place(weaponsPage, {0.0f, 0.0f}, {1260.0f, 720.0f});
  engine::GameObject& grid = Panel(weaponsPage.transform(), "Grid", gridAt, gridSize, palette::kPanel);
  auto& layout = grid.AddComponent<KitGridLayout>();
  layout.cellSize = kCellSize;
  layout.spacing = {kSpacing, kSpacing};
  layout.columns = kColumns;
  layout.padding = kPadding;
  grid.AddComponent<KitRectReport>().screen = kInventoryScene;
  // A child of the weapons page and not of the grid: the tools panel goes away with the page when
  // that is hidden, and the grid's layout does not have it among its own children.
  engine::GameObject& tools = UiObject::Create("ToolsLayer", &weaponsPage.transform());
  Place(tools, gridAt, gridSize);

  screen.content = engine::Ref<engine::ui::RectTransform>(&UiObject::Rect(grid));
  screen.prefab = engine::TemplateRef(kWeaponCellTemplate);
  screen.panelTools = engine::TemplateRef(kWeaponToolsTemplate);
  screen.toolsContent = engine::Ref<engine::Transform>(&tools.transform());
  // A weapon that does not load is skipped, so testItems can be shorter than this list, or empty.
  for (const char* name : {"Pistol", "Smg", "Shotgun", "Rifle", "SniperRifle"})
    if (auto weapon = engine::Resources::Load<vorn::VornItemWeapon>(std::string("Kits/Weapons/") + name))
      screen.testItems.push_back(weapon);

  // Both tab bars share these two sprites, so one change restyles the inventory tabs and the
  // loadout tabs together.
  const auto tabOpen = SolidSprite("KitTabOpen", palette::kTabOpen);
  const auto tabClosed = SolidSprite("KitTabClosed", palette::kTabClosed);
  screen.inventoryTabs.enabledTab = tabOpen;
  screen.inventoryTabs.disableTab = tabClosed;
  screen.inventoryLoadoutTabs.enabledTab = tabOpen;
  screen.inventoryLoadoutTabs.disableTab = tabClosed;

  const std::array<std::string, 3> typeNames{"Weapons", "Armour", "Items"};
  for (int i = 0; i < 3; ++i) {
    engine::ui::Image& image =
        TabButton(body, "Tab" + typeNames[static_cast<size_t>(i)], typeNames[static_cast<size_t>(i)],
                  {-530.0f + 190.0f * static_cast<float>(i), 265.0f}, {180.0f, 44.0f});
    // The index is bound to the button here and must stay equal to the position of the entry
    // pushed into inventoryTabs.tabs at the end of this pass.
    image.gameObject().GetComponent<engine::ui::Button>()->onClick.AddPersistentListener(
        screen, &vorn::VornTestInventory::OpenTabTypeInv, i);
    engine::Transform* page = &weaponsPage.transform();
    // Only index 0 has a real page. The others get a placeholder panel with the grid's place and
    // size, so changing tabs swaps one page for another in the same spot.
    if (i > 0) {
      engine::GameObject& empty = UiObject::Create(typeNames[static_cast<size_t>(i)] + "Page", &body);
      Place(empty, gridAt, gridSize);
      empty.AddComponent<engine::ui::Image>().SetColor(palette::kPanel);
      Label(empty.transform(), "Empty", "No " + typeNames[static_cast<size_t>(i)] + " yet", 26, {0.0f, 0.0f},
            {500.0f, 40.0f}, palette::kMutedText);
      page = &empty.transform();
    }
    screen.inventoryTabs.tabs.push_back({engine::Ref<engine::ui::Image>(&image), engine::Ref<engine::Transform>(page)});
  }
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Loadout " + std::to_string(i + 1);
    // The tabs run downwards at y = 200, 148 and 96. The last one ends at 74, above the loadout
    // pages, whose top edge is at 50.
    engine::ui::Image& image = TabButton(body, "LoadoutTab" + std::to_string(i + 1), name,
                                         {525.0f, 200.0f - 52.0f * static_cast<float>(i)}, {200.0f, 44.0f});
    image.gameObject().GetComponent<engine::ui::Button>()->onClick.AddPersistentListener(
        screen, &vorn::VornTestInventory::OpenLoadoutTabs, i);
    engine::GameObject& page = UiObject::Create("LoadoutPage" + std::to_string(i + 1), &body);
    // All three loadout pages have this same rect, so they cover one another unless just one is
    // active.
    Place(page, {525.0f, -50.0f}, {200.0f, 200.0f});
    page.AddComponent<engine::ui::Image>().SetColor(palette::kPanel);
    Label(page.transform(), "Name", name, 22, {0.0f, 60.0f}, {190.0f, 30.0f});
    Label(page.transform(), "Slots", "Primary: empty\nSecondary: empty", 18, {0.0f, -10.0f}, {190.0f, 80.0f},
          palette::kMutedText);
    // Pushed in loop order, so that index i bound to the button above finds its own image and
    // page.
    screen.inventoryLoadoutTabs.tabs.push_back(
        {engine::Ref<engine::ui::Image>(&image), engine::Ref<engine::Transform>(&page.transform())});
  }
  engine::Log::Info(fmt::format("{}: screen built", kInventoryScene));
}

}  // namespace content::kits
