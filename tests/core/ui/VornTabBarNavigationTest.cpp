// Tests of the swiped tab view: pages and tabs as built, the eased snap and slider, selection
// by tap and by the nearest page while dragging (ties to the lower index, windowless pages
// skipped), drag detection from the pointer, and the weakly held selected tab.
#include <gtest/gtest.h>

#include "core/ui/VornTabBarNavigation.h"
#include "core/ui/VornUiManager.h"
#include "engine/core/Templates.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

// Each test starts from a navigation with three pages under an 800 by 600 canvas, where pages 0
// and 1 have a window and page 2 has none. The constructor registers the templates, wires the
// strip, bar and slider, and runs one frame. Tests then either call FixedUpdate themselves to
// advance the easing by exact steps, or feed scripted pointer input and let Step run whole frames.
class VornTabBarNavigationTest : public testing::SoundUxTestWorld {
 protected:
  VornTabBarNavigationTest() {
    engine::Templates::Register("TestPage", []() -> engine::GameObject& { return UiObject::Create("Page"); });
    engine::Templates::Register("TestPageWindow",
                                []() -> engine::GameObject& { return UiObject::Create("PageWindow"); });
    engine::Templates::Register("TestTab", []() -> engine::GameObject& {
      engine::GameObject& tab = UiObject::Create("Tab");
      auto& ui = tab.AddComponent<VornTabUI>();
      ui.iconsTab = engine::Ref<engine::ui::Image>(&tab.AddComponent<engine::ui::Image>());
      engine::GameObject& label = UiObject::Create("Label", &tab.transform());
      ui.nameTab = engine::Ref<engine::ui::Text>(&label.AddComponent<engine::ui::Text>());
      return tab;
    });
    engine::GameObject& canvas = UiObject::Create("MainCanvas");
    // The page geometry follows from this size: page i sits at 800 * i, and the strip offset that
    // brings it into view is -800 * i.
    UiObject::Rect(canvas).SetSizeDelta({800.0f, 600.0f});
    VornUiManager::Instance()->mainCanvas = engine::Ref<engine::ui::RectTransform>(&UiObject::Rect(canvas));

    engine::GameObject& root = UiObject::Create("Navigation");
    engine::GameObject& strip = UiObject::Create("Content", &root.transform());
    engine::GameObject& bar = UiObject::Create("TabBar", &root.transform());
    engine::GameObject& slider = UiObject::Create("Slider", &root.transform());
    nav = &root.AddComponent<VornTabBarNavigation>();
    nav->content = engine::Ref<engine::ui::RectTransform>(&UiObject::Rect(strip));
    nav->contentTabBar = engine::Ref<engine::ui::RectTransform>(&UiObject::Rect(bar));
    nav->slider = engine::Ref<engine::ui::RectTransform>(&UiObject::Rect(slider));
    nav->pagePrefab = engine::TemplateRef("TestPage");
    nav->tabPrefab = engine::TemplateRef("TestTab");
    // The third page gets no window, which makes its tab start Disabled and keeps it out of
    // selection by tap or drag.
    for (bool withWindow : {true, true, false}) {
      VornTab tab;
      tab.nameTab = withWindow ? "Shop" : "Soon";
      if (withWindow) {
        // Each windowed page gets its own window object, so page 0 and page 1 do not share one
        // instance.
        tab.window = std::make_shared<VornUiWindow>();
        tab.window->prefabWindow = engine::TemplateRef("TestPageWindow");
      }
      nav->page.push_back(tab);
    }
    Step();  // the navigation's first frame builds it
  }
  VornTabUI& Tab(int i) { return *nav->allTab.at(static_cast<size_t>(i)); }
  // Writes both places that hold the strip's position, so that they agree when the next
  // FixedUpdate runs.
  void PlaceStrip(float x) {
    nav->contentVector.x = x;
    nav->content->SetAnchoredPosition({x, 0.0f});
  }

  VornTabBarNavigation* nav = nullptr;
};

TEST_F(VornTabBarNavigationTest, BuildsCanvasWidePagesAndStartsOnTheSecond) {
  ASSERT_EQ(nav->pagesSpawn.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(nav->pagesSpawn[i]->anchoredPosition().x, 800.0f * static_cast<float>(i));
    EXPECT_EQ(nav->pagesSpawn[i]->sizeDelta(), engine::Vec2(800.0f, 600.0f));
    EXPECT_FLOAT_EQ(nav->contentsPage[i].x, -800.0f * static_cast<float>(i));
  }
  ASSERT_NE(nav->page[0].window->InitWindow(), nullptr);
  EXPECT_TRUE(nav->page[0].window->InitWindow()->ActiveSelf());
  EXPECT_EQ(nav->page[0].window->InitWindow()->transform().Parent(), nav->pagesSpawn[0].Get());
  EXPECT_EQ(nav->SelectedPageId(), 1);
  EXPECT_EQ(Tab(1).CurrentStateTab(), VornTabUI::StateTab::Selected);
  EXPECT_EQ(VornTabUI::SelectedTab(), &Tab(1));
  EXPECT_EQ(Tab(0).CurrentStateTab(), VornTabUI::StateTab::Enabled);
  EXPECT_EQ(Tab(2).CurrentStateTab(), VornTabUI::StateTab::Disabled);
  EXPECT_FLOAT_EQ(Tab(2).iconsTab->color().a, 0.5f);
  EXPECT_EQ(Tab(0).nameTab->text(), "Shop");
}

TEST_F(VornTabBarNavigationTest, TheStripAndSliderEaseToTheSelectedPageInEachPhysicsStep) {
  // Page 1 is selected after the build, so the target is -800; from 0 the first step covers 0.104
  // of that and lands at -83.2.
  PlaceStrip(0.0f);
  nav->FixedUpdate();
  // t = 0.02 * 10 = 0.2, s = 3t² - 2t³ = 0.104 of the remaining distance per step.
  EXPECT_NEAR(nav->content->anchoredPosition().x, -800.0f * 0.104f, 1e-3);
  const float tabX = Tab(1).transform().LocalPosition().x;
  // Each step leaves 0.896 of the gap, so after 150 more steps the remaining distance is far below
  // the 0.01 tolerance.
  for (int i = 0; i < 150; ++i) nav->FixedUpdate();
  EXPECT_NEAR(nav->content->anchoredPosition().x, -800.0f, 0.01f);
  EXPECT_NEAR(nav->slider->anchoredPosition().x, tabX, 0.01f);
}

TEST_F(VornTabBarNavigationTest, TapsSelectPagesButAWindowlessTabStaysInert) {
  Tab(0).Click();
  EXPECT_EQ(nav->SelectedPageId(), 0);
  EXPECT_EQ(Tab(0).CurrentStateTab(), VornTabUI::StateTab::Selected);
  EXPECT_EQ(Tab(1).CurrentStateTab(), VornTabUI::StateTab::UnSelected);
  // Page 2 has no window: the tap changes nothing and page 0 stays selected.
  Tab(2).Click();
  EXPECT_EQ(nav->SelectedPageId(), 0);

  // Selecting the windowless page from code moves the strip there; the tab look stays.
  nav->SetActiveWindow(2);
  // The selected page and the selected tab now differ, so code that needs the visible page must
  // not derive it from the tab states.
  EXPECT_EQ(nav->SelectedPageId(), 2);
  EXPECT_EQ(Tab(0).CurrentStateTab(), VornTabUI::StateTab::Selected);
  EXPECT_EQ(Tab(2).CurrentStateTab(), VornTabUI::StateTab::Disabled);
  for (int i = 0; i < 150; ++i) nav->FixedUpdate();
  EXPECT_NEAR(nav->content->anchoredPosition().x, -1600.0f, 0.01f);
}

TEST_F(VornTabBarNavigationTest, DraggingSelectsTheNearestWindowedPageAndTiesGoToTheLowerIndex) {
  // Distances are measured to 0, -800 and -1600. At -450 page 1 is nearer (350 against 450); at
  // -400 both are 400 away and the lower index wins; at -1500 page 2 is only 100 away but has no
  // window, so page 1 is taken at 700 rather than page 0 at 1500.
  const struct {
    float stripX;
    int expected;
  } cases[] = {{-450.0f, 1}, {-400.0f, 0}, {-350.0f, 0}, {-1500.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stripX);
    PlaceStrip(c.stripX);
    // With isScroll set, the physics step picks the page from the strip's position, which is why
    // no tap is needed here.
    nav->isScroll = true;
    nav->FixedUpdate();
    EXPECT_EQ(nav->SelectedPageId(), c.expected);
    EXPECT_EQ(VornTabUI::SelectedTab(), &Tab(c.expected));
  }
  // Once the drag is over, the strip eases from -1500 to page 1, the last page chosen.
  nav->isScroll = false;
  for (int i = 0; i < 150; ++i) nav->FixedUpdate();
  EXPECT_NEAR(nav->content->anchoredPosition().x, -800.0f, 0.01f);
}

TEST_F(VornTabBarNavigationTest, OnlyAFastDragStartsScrollingAndReleaseEndsIt) {
  auto& input = engine::InputSystem::Current().Scripted();
  input.MoveMouse({400.0f, 300.0f});
  Step();
  input.Drag({400.0f, 300.0f}, {340.0f, 300.0f}, 6);  // 10 px a frame: axis exactly 1
  // Seven frames cover the six frames of the drag and one more, so an axis value of exactly 1 is
  // shown not to start scrolling at any point.
  for (int i = 0; i < 7; ++i) {
    Step();
    EXPECT_FALSE(nav->isScroll) << "frame " << i;
  }
  Step();
  input.Drag({400.0f, 300.0f}, {100.0f, 300.0f}, 5);  // 60 px a frame
  // Three frames in, the five-frame drag is still under way; five more frames run past its end and
  // the release.
  Step(3);
  EXPECT_TRUE(nav->isScroll);
  Step(5);
  EXPECT_FALSE(nav->isScroll);
}

TEST_F(VornTabBarNavigationTest, ADestroyedSelectedTabIsForgotten) {
  engine::Destroy(Tab(1).gameObject());
  Step();
  // The shared selection reads as null once its tab is gone, and the next SetStateTab can replace
  // it without needing the old tab.
  EXPECT_EQ(VornTabUI::SelectedTab(), nullptr);
  nav->allTab.at(0)->SetStateTab();
  EXPECT_EQ(VornTabUI::SelectedTab(), nav->allTab.at(0).Get());
}

TEST_F(VornTabBarNavigationTest, AStateOutsideTheEnumerationIsRejected) {
  // 9 is not one of the enumeration's states, so the cast builds a value that the setter has to
  // refuse with an exception.
  EXPECT_THROW(Tab(0).SetCurrentStateTab(static_cast<VornTabUI::StateTab>(9)), std::out_of_range);
}

}  // namespace
}  // namespace vorn
