// Tests of the weapon items: combat power (missing stats count as 0), stat texts, the weapon
// cell's set-up, the shared tools panel moving between cells, and the weapon test screen.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/CultureInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "kits/inventory/VornInventory.h"
#include "kits/inventory/VornItemWeapon.h"
#include "kits/inventory/VornTestInventory.h"
#include "kits/inventory/VornUiItemWeapons.h"
#include "tests/kits/support/KitTestWorld.h"

namespace vorn {
namespace {

// An empty optional leaves the stat out of the list altogether instead of storing 0, which lets
// the power tests tell a missing stat from a zero one.
std::shared_ptr<VornItemWeapon> Weapon(std::optional<float> damage, std::optional<float> accuracy,
                                       Rare rare = Rare::Common, int level = 1) {
  auto weapon = std::make_shared<VornItemWeapon>();
  weapon->SetName("Weapon");
  weapon->rare = rare;
  weapon->level = level;
  // Always the first entry, so a lookup by kind has to pass over a stat it didn't ask for, and the
  // list isn't empty even when both optionals are.
  weapon->weaponsStates.push_back({.typeStateWeapons = TypeStateWeapons::RateOfFire, .valueState = 3.0f});
  if (damage) weapon->weaponsStates.push_back({.typeStateWeapons = TypeStateWeapons::Damage, .valueState = *damage});
  if (accuracy)
    weapon->weaponsStates.push_back({.typeStateWeapons = TypeStateWeapons::Accuracy, .valueState = *accuracy});
  return weapon;
}

struct PowerCase {
  std::string name;
  std::optional<float> damage, accuracy;
  int power;
};

class VornItemWeaponPowerTest : public ::testing::TestWithParam<PowerCase> {};

// For example, 120 damage and 30 accuracy give 120 * 30 / 60 = 60.
TEST_P(VornItemWeaponPowerTest, IsDamageTimesAccuracyOverSixty) {
  EXPECT_EQ(Weapon(GetParam().damage, GetParam().accuracy)->Cp(), GetParam().power);
}

// The fraction is cut toward zero: 10 * 5 / 60 is about 0.83 and gives 0, and -10 * 59 / 60 is
// about -9.83 and gives -9, not -10. The product 3.0e38 * 600 is beyond float's range, and
// converting an out-of-range float to int is undefined in C++, so the expected result is the
// nearest int limit. NaN has no nearest int and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Stats, VornItemWeaponPowerTest,
    ::testing::Values(PowerCase{"Whole", 120.0f, 30.0f, 60}, PowerCase{"TruncatedToZero", 10.0f, 5.0f, 0},
                      PowerCase{"TruncatedDown", 45.0f, 72.0f, 54}, PowerCase{"NegativeTowardZero", -10.0f, 59.0f, -9},
                      PowerCase{"NoAccuracyCountsAsZero", 120.0f, std::nullopt, 0},
                      PowerCase{"NoDamageCountsAsZero", std::nullopt, 30.0f, 0},
                      PowerCase{"NoStatsAtAll", std::nullopt, std::nullopt, 0},
                      PowerCase{"TooLargeSaturates", 3.0e38f, 600.0f, std::numeric_limits<int>::max()},
                      PowerCase{"TooSmallSaturates", -3.0e38f, 600.0f, std::numeric_limits<int>::min()},
                      PowerCase{"NotANumberIsZero", std::numeric_limits<float>::quiet_NaN(), 30.0f, 0}),
    [](const ::testing::TestParamInfo<PowerCase>& info) { return info.param.name; });

TEST(VornItemWeaponStateTest, GetStateFindsTheFirstOfAKind) {
  auto weapon = Weapon(50.0f, 40.0f);
  // The list now holds rate of fire 3, damage 50, accuracy 40 and damage 99, so finding 50 shows
  // that the earlier entry wins.
  weapon->weaponsStates.push_back({.typeStateWeapons = TypeStateWeapons::Damage, .valueState = 99.0f});
  ASSERT_NE(weapon->GetState(TypeStateWeapons::Damage), nullptr);
  EXPECT_EQ(weapon->GetState(TypeStateWeapons::Damage)->valueState, 50.0f);
  // A kind that isn't in the list gives a null pointer, so callers must check before reading the
  // value.
  EXPECT_EQ(weapon->GetState(TypeStateWeapons::ExplosionRadius), nullptr);
}

struct TextCase {
  std::string name;
  float value;
  std::string prefix, suffix;
  // Held by address, so the culture has to live as long as the test cases do.
  const CultureInfo* culture;
  std::string text;
};

class VornWeaponsStateTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(VornWeaponsStateTextTest, ShowsOneDecimalBetweenPrefixAndSuffix) {
  // Only the members that shape the text are set; the stat's kind keeps its default.
  const VornWeaponsState state{
      .valueState = GetParam().value, .prefix = GetParam().prefix, .suffix = GetParam().suffix};
  EXPECT_EQ(state.GetTextData(*GetParam().culture), GetParam().text);
}

// Zero drops the prefix and suffix too: "+" and " dmg" vanish and only the dash is left. Other
// values keep exactly one decimal, so 45 becomes "45.0" and 0.26 rounds to "0.3". The culture
// changes the decimal mark alone in these cases: 12.5 is "12,5" in Russian.
INSTANTIATE_TEST_SUITE_P(
    Values, VornWeaponsStateTextTest,
    ::testing::Values(TextCase{"ZeroIsADash", 0.0f, "+", " dmg", &CultureInfo::Invariant(), "-"},
                      TextCase{"WholeGetsADecimal", 45.0f, "", "%", &CultureInfo::Invariant(), "45.0%"},
                      TextCase{"Fraction", 6.5f, "x", "/s", &CultureInfo::Invariant(), "x6.5/s"},
                      TextCase{"RoundsToOneDecimal", 0.26f, "", "", &CultureInfo::Invariant(), "0.3"},
                      TextCase{"LeadingZero", 0.5f, "", "", &CultureInfo::Invariant(), "0.5"},
                      TextCase{"NoGroupSeparator", 12345.5f, "", "", &CultureInfo::Invariant(), "12345.5"},
                      TextCase{"Negative", -2.5f, "", "", &CultureInfo::Invariant(), "-2.5"},
                      TextCase{"RussianComma", 12.5f, "", " м", &CultureInfo::Russian(), "12,5 м"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// A weapon cell template with all its parts, and an inventory with a tools panel.
class VornUiItemWeaponsTest : public testing::KitTestWorld {
 protected:
  VornUiItemWeaponsTest() {
    engine::Resources::RegisterType<VornItemWeapon>();
    // Builds the cell with every reference filled in, one child object per part, so that a test
    // can read each part on its own.
    engine::Templates::Register("TestWeaponCell", []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("WeaponCell");
      auto& cell = root.AddComponent<VornUiItemWeapons>();
      // Captures root by reference, which works because it is called only while the template
      // function is still running.
      auto child = [&root](const std::string& name) -> engine::GameObject& {
        return engine::ui::UiObject::Create(name, &root.transform());
      };
      cell.icons = engine::Ref<engine::ui::Image>(&child("Icon").AddComponent<engine::ui::Image>());
      cell.cpValue = engine::Ref<engine::ui::Text>(&child("Cp").AddComponent<engine::ui::Text>());
      cell.levelValue = engine::Ref<engine::ui::Text>(&child("Level").AddComponent<engine::ui::Text>());
      cell.rareImageBack = engine::Ref<engine::ui::Image>(&child("Back").AddComponent<engine::ui::Image>());
      cell.rareImageLevel = engine::Ref<engine::ui::Image>(&child("LevelBack").AddComponent<engine::ui::Image>());
      // Four stars, as many as the highest rarity shows; with fewer, the Legendary case could not
      // reach its count.
      for (int i = 0; i < 4; ++i) cell.stars.emplace_back(&child("Star" + std::to_string(i)));
      return root;
    });
    grid = &engine::ui::UiObject::Rect(engine::ui::UiObject::Create("Grid"));
    panel = &engine::ui::UiObject::Create("Tools");
    // Starts hidden, so a visible panel in a test can only be the result of a click, and an
    // ignored click leaves it hidden.
    panel->SetActive(false);
  }

  // Counts the active stars but doesn't tell which ones they are. Stars that aren't earned are
  // expected to stay in the list, switched off.
  static int StarsShown(const VornUiItemWeapons& cell) {
    int shown = 0;
    for (const auto& star : cell.stars) shown += star->ActiveSelf() ? 1 : 0;
    return shown;
  }

  engine::ui::RectTransform* grid = nullptr;
  engine::GameObject* panel = nullptr;
};

struct CellCase {
  std::string name;
  Rare rare;
  int stars;
};

// Takes the parameter through WithParamInterface because the base fixture already is a gtest Test;
// TestWithParam would bring in a second Test base.
class VornUiItemWeaponsCellTest : public VornUiItemWeaponsTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(VornUiItemWeaponsCellTest, ShowsPowerLevelTintAndStars) {
  VornInventory inventory(grid, engine::TemplateRef("TestWeaponCell"), 5, panel);
  // The stats give a power of 120 * 30 / 60 = 60, the same for each rarity, so only the tint and
  // the stars vary between the cases.
  ASSERT_TRUE(inventory.AddItems(Weapon(120.0f, 30.0f, GetParam().rare, 7)));
  const auto& cell = *dynamic_cast<VornUiItemWeapons*>(inventory.Items()[0]->CurrentUi());
  EXPECT_EQ(cell.cpValue->text(), "60");
  EXPECT_EQ(cell.levelValue->text(), "lvl 7");
  // Taken from the same function the colour tests check against fixed values, so this test only
  // asks whether both backgrounds received it.
  const engine::Color tint = VornItemUI::GetColorRare(GetParam().rare);
  EXPECT_EQ(cell.rareImageBack->color(), tint);
  EXPECT_EQ(cell.rareImageLevel->color(), tint);
  EXPECT_EQ(StarsShown(cell), GetParam().stars);
  // The weapon keeps its own pointer typed as a weapon cell, which must name the same object as
  // the general CurrentUi.
  EXPECT_EQ(dynamic_cast<VornItemWeapon&>(*inventory.Items()[0]).CurrentUiWeapon(), &cell);
}

// One star for Common and one more for each step up in rarity.
INSTANTIATE_TEST_SUITE_P(Rarities, VornUiItemWeaponsCellTest,
                         ::testing::Values(CellCase{"Common", Rare::Common, 1}, CellCase{"Rare", Rare::Rare, 2},
                                           CellCase{"Epic", Rare::Epic, 3}, CellCase{"Legendary", Rare::Legendary, 4}),
                         [](const ::testing::TestParamInfo<CellCase>& info) { return info.param.name; });

TEST_F(VornUiItemWeaponsTest, AWeaponOfAnUnknownRarityIsRefusedWithoutAnEmptyCell) {
  VornInventory inventory(grid, engine::TemplateRef("TestWeaponCell"), 5, panel);
  // The cast makes a rarity with no colour or star count. The exception passes out of AddItems,
  // and afterwards neither the item nor its half-filled cell may remain.
  EXPECT_THROW(inventory.AddItems(Weapon(10.0f, 60.0f, static_cast<Rare>(9))), std::out_of_range);
  EXPECT_EQ(inventory.GetSizeInventory(), 0);
  EXPECT_EQ(grid->ChildCount(), 0);
}

TEST_F(VornUiItemWeaponsTest, SelectingAnotherCellMovesThePanelThere) {
  VornInventory inventory(grid, engine::TemplateRef("TestWeaponCell"), 5, panel);
  ASSERT_TRUE(inventory.AddItems({Weapon(10.0f, 60.0f), Weapon(20.0f, 60.0f)}));
  auto& a = *dynamic_cast<VornUiItemWeapons*>(inventory.Items()[0]->CurrentUi());
  auto& b = *dynamic_cast<VornUiItemWeapons*>(inventory.Items()[1]->CurrentUi());
  // The two cells get clearly different positions, so the panel's position tells which cell it was
  // moved to.
  a.transform().SetLocalPosition({-100.0f, 50.0f, 0.0f});
  b.transform().SetLocalPosition({200.0f, -70.0f, 0.0f});
  a.Click();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(engine::ui::UiObject::Rect(*panel).anchoredPosition(), engine::Vec2(-100.0f, 50.0f));
  // The selection is static, shared by the weapon cells and not stored per inventory.
  EXPECT_EQ(VornUiItemWeapons::SelectedItems(), &a);
  // Clicking b while a is selected must leave the panel shown at its new place, even if a is
  // deselected on the way.
  b.Click();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(engine::ui::UiObject::Rect(*panel).anchoredPosition(), engine::Vec2(200.0f, -70.0f));
  EXPECT_EQ(VornUiItemWeapons::SelectedItems(), &b);
  // A second click on the selected cell is not a toggle: the panel stays open and the selection
  // stays.
  b.Click();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(VornUiItemWeapons::SelectedItems(), &b);
}

TEST_F(VornUiItemWeaponsTest, ACellWhoseInventoryIsGoneIgnoresClicks) {
  auto inventory = std::make_unique<VornInventory>(grid, engine::TemplateRef("TestWeaponCell"), 5, panel);
  ASSERT_TRUE(inventory->AddItems(Weapon(10.0f, 60.0f)));
  auto* cell = dynamic_cast<VornUiItemWeapons*>(inventory->Items()[0]->CurrentUi());
  // The cell outlives the inventory. Its click must find no inventory instead of following a
  // pointer to the destroyed one, so the panel stays hidden.
  inventory.reset();
  cell->Click();
  EXPECT_FALSE(panel->ActiveSelf());
}

class VornTestInventoryTest : public VornUiItemWeaponsTest {
 protected:
  // Fills in the screen's fields but doesn't run it. The tests call Step afterwards and only then
  // read the spawned panel and the inventory, so every field must be set before that first step.
  VornTestInventory& MakeScreen() {
    engine::Templates::Register("TestTools",
                                []() -> engine::GameObject& { return engine::ui::UiObject::Create("Tools"); });
    engine::GameObject& object = engine::ui::UiObject::Create("Screen");
    auto& screen = object.AddComponent<VornTestInventory>();
    screen.content = engine::Ref<engine::ui::RectTransform>(grid);
    screen.prefab = engine::TemplateRef("TestWeaponCell");
    // The screen spawns its own panel from this template; the fixture's panel plays no part in
    // these tests.
    screen.panelTools = engine::TemplateRef("TestTools");
    screen.toolsContent = engine::Ref<engine::Transform>(&engine::ui::UiObject::Create("ToolsLayer").transform());
    // Two different rarities, so the order check after the random picks has something to tell
    // apart.
    screen.testItems = {Weapon(10.0f, 60.0f, Rare::Common), Weapon(90.0f, 60.0f, Rare::Legendary)};
    // The first round fills the inventory bar and the second the loadout bar, with two separate
    // pages each, so that switching one bar can be seen not to touch the other.
    for (int bar = 0; bar < 2; ++bar) {
      VornTabBar& tabs = bar == 0 ? screen.inventoryTabs : screen.inventoryLoadoutTabs;
      for (int i = 0; i < 2; ++i) {
        engine::GameObject& page = engine::ui::UiObject::Create("Page");
        // Only the page is given and the first member stays null, so the tests switch tabs by
        // calling the screen directly.
        tabs.tabs.push_back({nullptr, engine::Ref<engine::Transform>(&page.transform())});
      }
    }
    return screen;
  }
  // One entry per tab in tab order, true where the page is active; a correct bar has a single
  // true.
  static std::vector<bool> Shown(const VornTabBar& tabs) {
    std::vector<bool> shown;
    for (const auto& tab : tabs.tabs) shown.push_back(tab.activationObject->gameObject().ActiveSelf());
    return shown;
  }
};

TEST_F(VornTestInventoryTest, StartsWithAHiddenPanelAndTheFirstTabs) {
  VornTestInventory& screen = MakeScreen();
  // The screen builds its inventory and panel during this step, and the checks below depend on it.
  Step();
  ASSERT_NE(screen.SpawnPanelTools(), nullptr);
  EXPECT_FALSE(screen.SpawnPanelTools()->ActiveSelf());
  EXPECT_EQ(screen.SpawnPanelTools()->transform().Parent(), screen.toolsContent.Get());
  EXPECT_EQ(Shown(screen.inventoryTabs), (std::vector<bool>{true, false}));
  EXPECT_EQ(Shown(screen.inventoryLoadoutTabs), (std::vector<bool>{true, false}));
  ASSERT_NE(screen.InventoryWeapons(), nullptr);
  EXPECT_EQ(screen.InventoryWeapons()->CountGrid(), 30);
  // Tab numbers start at 0, so 1 opens the second loadout page and closes the first, while the
  // inventory bar keeps its first page.
  screen.OpenLoadoutTabs(1);
  EXPECT_EQ(Shown(screen.inventoryLoadoutTabs), (std::vector<bool>{false, true}));
  EXPECT_EQ(Shown(screen.inventoryTabs), (std::vector<bool>{true, false}));
}

TEST_F(VornTestInventoryTest, EachSKeyAddsAWeaponUntilTheInventoryIsFull) {
  VornTestInventory& screen = MakeScreen();
  Step();
  auto& script = engine::InputSystem::Current().Scripted();
  // Two taps more than the 30 places, so the last two have to be refused without adding an item or
  // a cell.
  for (int i = 0; i < 32; ++i) {
    script.Tap(engine::KeyCode::S);
    // The world moves on after each tap, so the screen handles the taps one by one.
    Step(2);
  }
  EXPECT_EQ(screen.InventoryWeapons()->GetSizeInventory(), 30);
  EXPECT_EQ(grid->ChildCount(), 30);
  // Rarest first whatever order the random picks came in.
  const auto& items = screen.InventoryWeapons()->Items();
  // The comparison must be strict: with >=, neighbours of equal rarity would count as out of
  // order. Items of equal rarity may therefore stand in either order here.
  EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return static_cast<int>(a->rare) > static_cast<int>(b->rare);
  }));
}

}  // namespace
}  // namespace vorn
