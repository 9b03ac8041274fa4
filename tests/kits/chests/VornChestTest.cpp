// Tests of the chest kit: the timer text, the countdown of a chest list (its first text, its
// fractions, "Open", removal), using a chest, the list's end with its owner, and the test
// screen's A key.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "kits/chests/VornChest.h"
#include "kits/chests/VornChestUI.h"
#include "kits/chests/VornOpeningChests.h"
#include "kits/chests/VornTestOpeningChest.h"
#include "tests/kits/support/KitTestWorld.h"

namespace vorn {
namespace {

// One row of the timer text table: gtest shows the name in the test's title, seconds is the input
// and text is the exact string expected back.
struct TextCase {
  std::string name;
  float seconds;
  std::string text;
};

class VornChestTimerTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(VornChestTimerTextTest, ShowsTheSpanOrOpen) {
  EXPECT_EQ(VornChest::TimerText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Spans, VornChestTimerTextTest,
                         ::testing::Values(TextCase{"TenSeconds", 10.0f, "00:00:10"},
                                           TextCase{"HourMinutesSeconds", 3725.0f, "01:02:05"},
                                           TextCase{"OneDayAndMore", 90061.0f, "1.01:01:01"},
                                           TextCase{"HalfSecond", 2.5f, "00:00:02.5000000"},
                                           TextCase{"NearestMillisecond", 0.0004f, "00:00:00"},
                                           TextCase{"RoundsUpToAMillisecond", 1.0006f, "00:00:01.0010000"},
                                           TextCase{"Zero", 0.0f, "Open"}, TextCase{"Negative", -3.0f, "Open"},
                                           TextCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "Open"},
                                           TextCase{"InfinityShowsTheLongestSpan",
                                                    std::numeric_limits<float>::infinity(), "106751.23:47:16.8540000"}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// DateType formats the span itself, so 61.5 s below zero reads as 1 min 1.5 s with a minus, where
// TimerText would answer "Open".
TEST(VornChestDateTypeTest, ANegativeSpanGetsAMinusSign) {
  EXPECT_EQ(VornChest::DateType(-61.5f), "-00:01:01.5000000");
}

// A cell template with a text, and a chest list on a parent.
class VornOpeningChestsTest : public testing::KitTestWorld {
 protected:
  VornOpeningChestsTest() {
    engine::Resources::RegisterType<VornChest>();
    // The template builds a root with the VornChestUI that a list looks for, and a child Text
    // wired to its timer, which is where the countdown is read from.
    engine::Templates::Register("TestChestCell", []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("TestChestCell");
      auto& cell = root.AddComponent<VornChestUI>();
      engine::GameObject& text = engine::ui::UiObject::Create("Timer", &root.transform());
      cell.timer = engine::Ref<engine::ui::Text>(&text.AddComponent<engine::ui::Text>());
      return root;
    });
    // An object without a VornChestUI, for the case where the list has to refuse its template.
    engine::Templates::Register("NoCell", []() -> engine::GameObject& { return engine::GameObject::Create("NoCell"); });
    parent = &engine::ui::UiObject::Create("Cells").transform();
  }

  static std::shared_ptr<VornChest> Chest(float seconds) {
    auto chest = std::make_shared<VornChest>();
    chest->SetName("Chest");
    chest->timeSecondOpening = seconds;
    return chest;
  }
  // Reads through the cell without a null check, so call it only while the chest still has one; a
  // used open chest has none.
  static std::string Text(const VornChest& chest) { return chest.CurrentUiElement()->timer->text(); }

  engine::Transform* parent = nullptr;
};

// The chest joins the tick of the list and has no timer of its own. Only 0.75 s after it is added
// it has lost a whole second, 10 to 9; eight more ticks leave 1, and the next one reaches 0 and
// "Open".
TEST_F(VornOpeningChestsTest, AChestAddedJustAfterATickCountsDownToOpen) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  Step();
  const auto chest = list.AddElement(Chest(10.0f));
  // Adding a chest writes no text; the first tick does.
  EXPECT_EQ(Text(*chest), "");
  StepSeconds(0.75f);
  EXPECT_EQ(Text(*chest), "00:00:09");
  StepSeconds(8);
  EXPECT_EQ(Text(*chest), "00:00:01");
  StepSeconds(1);
  EXPECT_EQ(Text(*chest), "Open");
  EXPECT_TRUE(chest->IsOutTime());
}

// Each tick takes exactly 1 from the remaining time, so 2.5 goes to 1.5, 0.5 and then below zero,
// which shows as "Open".
TEST_F(VornOpeningChestsTest, FractionsShowAtEachTickUntilOpen) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list.AddElement(Chest(2.5f));
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    StepSeconds(1);
    texts.push_back(Text(*chest));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"00:00:01.5000000", "00:00:00.5000000", "Open"}));
}

// The countdown runs on the copy, so a chest asset keeps its full time and can be added again.
// Callers must follow the returned pointer, since the one they passed in does not change.
TEST_F(VornOpeningChestsTest, TheAddedChestIsACopy) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto asset = Chest(4.0f);
  const auto copy = list.AddElement(asset);
  StepSeconds(2);
  EXPECT_NE(copy, asset);
  EXPECT_EQ(asset->TimeSecondOpening(), 4.0f);
  EXPECT_EQ(copy->TimeSecondOpening(), 2.0f);
}

TEST_F(VornOpeningChestsTest, UseBeforeTheTimeRunsOutChangesNothing) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list.AddElement(Chest(3.0f));
  StepSeconds(1);
  chest->CurrentUiElement()->Click();
  // Lets a frame pass after the click, so that a removal put off to a later point in the frame
  // would show in the checks.
  Step();
  ASSERT_NE(chest->CurrentUiElement(), nullptr);
  EXPECT_EQ(list.Chests().size(), 1u);
}

// Being used takes the chest's cell away but does not take the chest out of the tick, unlike
// RemoveElement, which does the reverse.
TEST_F(VornOpeningChestsTest, UsingAnOpenChestRemovesItsCellButKeepsCountingIt) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list.AddElement(Chest(1.0f));
  StepSeconds(1);
  chest->CurrentUiElement()->Click();
  Step();
  EXPECT_EQ(chest->CurrentUiElement(), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0);
  const float before = chest->TimeSecondOpening();
  StepSeconds(1);
  // The time was 0 when the chest was used, so it now stands at -1: the countdown is not held at
  // zero.
  EXPECT_EQ(chest->TimeSecondOpening(), before - 1.0f);
}

// Two ticks bring 6 down to 4. After the removal three more seconds change neither the time nor
// the text, and the cell is still there to be read.
TEST_F(VornOpeningChestsTest, ARemovedChestKeepsItsCellWithTheLastText) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list.AddElement(Chest(6.0f));
  StepSeconds(2);
  list.RemoveElement(chest);
  StepSeconds(3);
  EXPECT_EQ(Text(*chest), "00:00:04");
  EXPECT_EQ(chest->TimeSecondOpening(), 4.0f);
}

TEST_F(VornOpeningChestsTest, TheTickLoopEndsWithItsOwner) {
  auto list = std::make_unique<VornOpeningChests>(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list->AddElement(Chest(6.0f));
  StepSeconds(2);
  // The test still holds the chest, so it outlives the list and can show that no tick reaches it
  // any more.
  list.reset();
  StepSeconds(3);
  EXPECT_EQ(chest->TimeSecondOpening(), 4.0f);
}

// The flag stops the loop while the list object itself is still alive, so the time stays at 4 as
// it does when the owner is destroyed.
TEST_F(VornOpeningChestsTest, ClearingHasInstanceEndsTheTickLoop) {
  VornOpeningChests list(parent, engine::TemplateRef("TestChestCell"));
  const auto chest = list.AddElement(Chest(6.0f));
  StepSeconds(2);
  list.SetHasInstance(false);
  StepSeconds(3);
  EXPECT_EQ(chest->TimeSecondOpening(), 4.0f);
}

TEST_F(VornOpeningChestsTest, ATemplateWithoutACellIsRefusedWithoutLeavingAnObject) {
  VornOpeningChests list(parent, engine::TemplateRef("NoCell"));
  EXPECT_THROW(list.AddElement(Chest(3.0f)), std::logic_error);
  // The object made from the template must be gone again after the throw, and the chest must not
  // have entered the list.
  EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_TRUE(list.Chests().empty());
}

// Takes over the cell template, the parent and the chest helper under a suite name of its own.
class VornTestOpeningChestTest : public VornOpeningChestsTest {};

TEST_F(VornTestOpeningChestTest, EachAKeyAddsOneChestOfTheSet) {
  engine::GameObject& object = engine::GameObject::Create("Screen");
  auto& screen = object.AddComponent<VornTestOpeningChest>();
  screen.chests = {Chest(5.0f), Chest(7.0f)};
  screen.content = engine::Ref<engine::Transform>(parent);
  screen.prefab = engine::TemplateRef("TestChestCell");
  auto& script = engine::InputSystem::Current().Scripted();
  // The screen's fields are set before this first frame, and the frame runs before any key is
  // tapped.
  Step();
  // Three taps on a set of two chests: a chest from the set can be added more than once, and the
  // count follows the taps, not the size of the set.
  for (int i = 0; i < 3; ++i) {
    script.Tap(engine::KeyCode::A);
    Step(2);
  }
  ASSERT_NE(screen.ChestTest(), nullptr);
  EXPECT_EQ(screen.ChestTest()->Chests().size(), 3u);
  EXPECT_EQ(parent->ChildCount(), 3);
}

TEST_F(VornTestOpeningChestTest, AnEmptySetAddsNothing) {
  engine::GameObject& object = engine::GameObject::Create("Screen");
  auto& screen = object.AddComponent<VornTestOpeningChest>();
  screen.content = engine::Ref<engine::Transform>(parent);
  screen.prefab = engine::TemplateRef("TestChestCell");
  Step();
  engine::InputSystem::Current().Scripted().Tap(engine::KeyCode::A);
  Step(2);
  // The list exists even though the set is empty; the key press just adds nothing to it.
  EXPECT_TRUE(screen.ChestTest()->Chests().empty());
}

}  // namespace
}  // namespace vorn
