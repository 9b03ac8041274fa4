// Tests of the inventory kit: capacity for single items and lists, the stable rarity order
// of items and cells, the tools panel, the rarity colours, and cells that outlive their
// inventory.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiObject.h"
#include "kits/inventory/VornInventory.h"
#include "kits/inventory/VornItem.h"
#include "kits/inventory/VornItemUI.h"
#include "tests/kits/support/KitTestWorld.h"

namespace vorn {
namespace {

// Adds nothing to the base. It exists because the tests need a concrete item type they can create
// themselves.
class TestItem : public VornItemAsset<TestItem> {};

// Click is overridden to do nothing but count, so a click on this cell never reaches an inventory
// or a tools panel.
class TestCell : public VornItemUI {
 public:
  void Click() override { ++clicks; }
  int clicks = 0;
};

}  // namespace
}  // namespace vorn

// A specialization has to be declared in a namespace that encloses the template, so vorn is closed
// before it and reopened after it. It also has to come before anything that would instantiate
// Fields for TestItem.
template <>
struct engine::Fields<vorn::TestItem> {
  static constexpr std::string_view Name = "TestItem";
  static constexpr auto List = std::make_tuple(engine::Field("rare", &vorn::TestItem::rare));
};

namespace vorn {
namespace {

class VornInventoryTest : public testing::KitTestWorld {
 protected:
  // Runs afresh for each test, so every test starts with an empty grid. The templates must be
  // registered before a test adds items, because the inventories refer to them by name only.
  VornInventoryTest() {
    engine::Templates::Register("TestCell", []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("TestCell");
      root.AddComponent<TestCell>();
      return root;
    });
    // A valid UI object that has no VornItemUI component, for the error path of AddItems.
    engine::Templates::Register("NoCell",
                                []() -> engine::GameObject& { return engine::ui::UiObject::Create("NoCell"); });
    grid = &engine::ui::UiObject::Rect(engine::ui::UiObject::Create("Grid"));
  }

  // Each call makes a new asset. The name is what Order and CellOrder later use to recognise its
  // copy in the inventory.
  static std::shared_ptr<VornItem> Item(Rare rare, const std::string& name) {
    auto item = std::make_shared<TestItem>();
    item->rare = rare;
    item->SetName(name);
    return item;
  }
  // The items' names in display order, and the cells' owners in sibling order.
  static std::vector<std::string> Order(const VornInventory& inventory) {
    // Cutting at the marker turns "B(Clone)" back into "B". If the marker is absent, find returns
    // npos and substr keeps the whole name.
    std::vector<std::string> names;
    // Each item is a copy of the asset, named after it.
    for (const auto& item : inventory.Items()) names.push_back(item->Name().substr(0, item->Name().find("(Clone)")));
    return names;
  }
  // Goes through the grid's children in sibling order and looks for the item whose CurrentUi is
  // that very component. A cell that belongs to no item adds no name, so a stray cell makes the
  // result shorter than the grid.
  std::vector<std::string> CellOrder(const VornInventory& inventory) const {
    std::vector<std::string> names;
    for (int i = 0; i < grid->ChildCount(); ++i)
      for (const auto& item : inventory.Items())
        if (item->CurrentUi() == grid->GetChild(i).gameObject().GetComponent<VornItemUI>())
          names.push_back(item->Name().substr(0, item->Name().find("(Clone)")));
    return names;
  }

  engine::ui::RectTransform* grid = nullptr;
};

TEST_F(VornInventoryTest, AFullInventoryRefusesAnItemAndMakesNoCell) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 30);
  // Fills the inventory exactly to its capacity, so the next item is the first that can't fit.
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(inventory.AddItems(Item(Rare::Common, "Item")));
  EXPECT_FALSE(inventory.AddItems(Item(Rare::Epic, "OneTooMany")));
  EXPECT_EQ(inventory.GetSizeInventory(), 30);
  // Checked as well as the size: a cell made before the refusal would show up here as a 31st
  // child.
  EXPECT_EQ(grid->ChildCount(), 30);
}

TEST_F(VornInventoryTest, AListIsTakenWholeOrNotAtAll) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 3);
  ASSERT_TRUE(inventory.AddItems(Item(Rare::Common, "First")));
  // One item is held and three are offered, which makes 4 against a capacity of 3. Two of them
  // would fit, but the size must stay at 1.
  EXPECT_FALSE(inventory.AddItems({Item(Rare::Rare, "A"), Item(Rare::Rare, "B"), Item(Rare::Rare, "C")}));
  EXPECT_EQ(inventory.GetSizeInventory(), 1);
  // By count this list would fit (1 + 2 = 3), so the null entry alone causes the refusal. The
  // vector type is spelled out because a bare pair of an item and nullptr could also be read as
  // arguments of shared_ptr's aliasing constructor.
  EXPECT_FALSE(inventory.AddItems(std::vector<std::shared_ptr<VornItem>>{Item(Rare::Rare, "A"), nullptr}));
  EXPECT_EQ(inventory.GetSizeInventory(), 1);
  EXPECT_TRUE(inventory.AddItems({Item(Rare::Rare, "A"), Item(Rare::Epic, "B")}));
  // The list fills the last two places exactly. B is Epic and so comes before A, although A was
  // first in the list.
  EXPECT_EQ(Order(inventory), (std::vector<std::string>{"B", "A", "First"}));
  EXPECT_EQ(grid->ChildCount(), 3);
}

TEST_F(VornInventoryTest, RarestFirstWithEqualRaritiesInTheOrderAdded) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 10);
  // The three Common items are added first, fourth and last, so an unstable sort or an insert
  // before equals could swap them.
  for (auto [rare, name] : std::vector<std::pair<Rare, std::string>>{{Rare::Common, "Common1"},
                                                                     {Rare::Legendary, "Legendary"},
                                                                     {Rare::Rare, "Rare"},
                                                                     {Rare::Common, "Common2"},
                                                                     {Rare::Epic, "Epic"},
                                                                     {Rare::Common, "Common3"}})
    ASSERT_TRUE(inventory.AddItems(Item(rare, name)));
  const std::vector<std::string> expected{"Legendary", "Epic", "Rare", "Common1", "Common2", "Common3"};
  EXPECT_EQ(Order(inventory), expected);
  // The cells must stand in the same order as the items, since sorting the item list alone would
  // leave the grid in the order of adding.
  EXPECT_EQ(CellOrder(inventory), expected);
}

TEST_F(VornInventoryTest, EachItemIsAPrivateCopyThatKnowsItsPlace) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 5);
  const auto asset = Item(Rare::Rare, "Asset");
  ASSERT_TRUE(inventory.AddItems(asset));
  // The same asset is added twice on purpose: the two entries must be separate copies with
  // separate cells.
  ASSERT_TRUE(inventory.AddItems(asset));
  const auto& items = inventory.Items();
  EXPECT_NE(items[0], asset);
  EXPECT_NE(items[0], items[1]);
  EXPECT_EQ(items[0]->CurrentInventory(), &inventory);
  EXPECT_NE(items[0]->CurrentUi(), items[1]->CurrentUi());
  EXPECT_EQ(items[0]->CurrentUi()->CurrentInventory(), &inventory);
  // The place is recorded in the copies; the asset itself stays unattached and can be added again.
  EXPECT_EQ(asset->CurrentInventory(), nullptr);
}

TEST_F(VornInventoryTest, ANullItemIsRefused) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 5);
  EXPECT_FALSE(inventory.AddItems(std::shared_ptr<VornItem>()));
  EXPECT_EQ(grid->ChildCount(), 0);
}

TEST_F(VornInventoryTest, ATemplateWithoutACellIsAnErrorThatLeavesNothingBehind) {
  VornInventory inventory(grid, engine::TemplateRef("NoCell"), 5);
  // The error must leave neither an item nor the spawned object. The child count is read with no
  // world step in between, so the object has to be out of the grid when the exception arrives.
  EXPECT_THROW(inventory.AddItems(Item(Rare::Common, "Item")), std::logic_error);
  EXPECT_EQ(inventory.GetSizeInventory(), 0);
  EXPECT_EQ(grid->ChildCount(), 0);
}

TEST_F(VornInventoryTest, HideToolsMovesThePanelToTheCellAndShowsOrHidesIt) {
  engine::GameObject& panel = engine::ui::UiObject::Create("Tools");
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 5, &panel);
  ASSERT_TRUE(inventory.AddItems(Item(Rare::Common, "Item")));
  VornItemUI& cell = *inventory.Items()[0]->CurrentUi();
  // The depth of 5 has no counterpart in the panel's two-dimensional anchored position; only 130
  // and -40 carry over.
  cell.transform().SetLocalPosition({130.0f, -40.0f, 5.0f});
  inventory.HideTools(cell, true);
  EXPECT_TRUE(panel.ActiveSelf());
  EXPECT_EQ(engine::ui::UiObject::Rect(panel).anchoredPosition(), engine::Vec2(130.0f, -40.0f));
  inventory.HideTools(cell, false);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(VornInventoryTest, HideToolsWithoutAPanelDoesNothing) {
  VornInventory inventory(grid, engine::TemplateRef("TestCell"), 5);
  ASSERT_TRUE(inventory.AddItems(Item(Rare::Common, "Item")));
  // Passes true because showing is the case that would need a panel to move.
  EXPECT_NO_THROW(inventory.HideTools(*inventory.Items()[0]->CurrentUi(), true));
  EXPECT_EQ(inventory.ObjectTools(), nullptr);
}

TEST_F(VornInventoryTest, CellsOutlivingTheirInventoryForgetIt) {
  // Held by unique_ptr so that the test can end the inventory's life while the grid and its cells
  // live on.
  auto inventory = std::make_unique<VornInventory>(grid, engine::TemplateRef("TestCell"), 5);
  ASSERT_TRUE(inventory->AddItems(Item(Rare::Common, "Item")));
  // Fetched through the grid, which still holds the cell after the inventory is gone.
  auto* cell = grid->GetChild(0).gameObject().GetComponent<VornItemUI>();
  inventory.reset();
  EXPECT_EQ(cell->CurrentInventory(), nullptr);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct ColourCase {
  std::string name;
  Rare rare;
  engine::Color color;
};

class VornItemUIColourTest : public ::testing::TestWithParam<ColourCase> {};

// Channels are compared one by one so that a failure names the channel. The comparison is exact,
// and alpha must be 1 whatever the rarity.
TEST_P(VornItemUIColourTest, EachRarityHasItsTint) {
  const engine::Color c = VornItemUI::GetColorRare(GetParam().rare);
  EXPECT_EQ(c.r, GetParam().color.r);
  EXPECT_EQ(c.g, GetParam().color.g);
  EXPECT_EQ(c.b, GetParam().color.b);
  EXPECT_EQ(c.a, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rarities, VornItemUIColourTest,
                         ::testing::Values(ColourCase{"Common", Rare::Common, {0.49f, 0.54f, 0.57f, 1.0f}},
                                           ColourCase{"Rare", Rare::Rare, {0.10f, 0.24f, 0.53f, 1.0f}},
                                           ColourCase{"Epic", Rare::Epic, {0.35f, 0.07f, 0.55f, 1.0f}},
                                           ColourCase{"Legendary", Rare::Legendary, {0.57f, 0.19f, 0.51f, 1.0f}}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

// Uses try and catch instead of EXPECT_THROW because the message is examined too: it must hold
// both the parameter's name and the rejected value.
TEST(VornItemUIColourOutOfRangeTest, NamesTheParameterAndTheValue) {
  try {
    (void)VornItemUI::GetColorRare(static_cast<Rare>(7));
    FAIL() << "no error for rarity 7";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("rare"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find('7'), std::string::npos);
  }
}

}  // namespace
}  // namespace vorn
