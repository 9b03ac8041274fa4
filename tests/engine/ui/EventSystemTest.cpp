// Tests of UI raycasts (nesting, order, groups) and of pointer event dispatch: press,
// release, click versus drag, buttons. Depends on engine/ui, engine/input and the UI test
// support. Main thread only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CaseNames.h"

namespace engine::ui {
namespace {

// Logs every pointer event it receives as "<object>:<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Only the address of the caller's vector is kept, so no frame may be stepped once that vector
  // is gone.
  explicit Recorder(std::vector<std::string>& log) : _log(&log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnBeginDrag(PointerEventData& d) override {
    Add("begin");
    // Kept so that a test can tell where the drag was recognised, which is not where the button
    // went down.
    beginAt = d.position;
  }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  Vec2 beginAt{0, 0};

 private:
  void Add(const char* what) { _log->push_back(gameObject().Name() + ":" + what); }
  std::vector<std::string>* _log;
};

// Counts clicks only, so pointer motion never turns into a drag for it.
class Clicker : public Behaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

class UiEventTest : public testing::UiTest {
 protected:
  // Builds the scene shared by the tests: one canvas, a panel with two overlapping children, and
  // an EventSystem on an object of its own. The order of creation matters, because A must come
  // before B for B to be in front.
  UiEventTest() {
    canvas = &MakeCanvas();
    // Panel (100,100)-(500,400) holds A (its lower-left quarter, by anchors and pivot) and
    // B (overlapping A's right half; a later sibling, so in front).
    panel = &MakeRect(canvas->transform(), "Panel", {100, 100}, {400, 300});
    GameObject& a = UiObject::Create("A", panel);
    RectTransform& ar = UiObject::Rect(a);
    ar.SetAnchorMin({0, 0});
    ar.SetAnchorMax({0.5f, 0.5f});
    ar.SetPivot({1, 1});
    // With a size delta of zero the rectangle is exactly its anchor area: half of 400 by 300, so
    // 200 by 150.
    ar.SetSizeDelta({0, 0});
    ar.SetAnchoredPosition({0, 0});  // fills (100,100)-(300,250)
    // Raycasts report graphics, so A, which is put together by hand, needs an Image of its own to
    // be hit.
    a.AddComponent<Image>();
    MakeRect(*panel, "B", {150, 50}, {100, 100});  // (250,150)-(350,250)
    GameObject& es = GameObject::Create("EventSystem");
    events = &es.AddComponent<EventSystem>();
  }

  // Keeps the order of the raycast, front to back, so tests compare both which objects were hit
  // and how they are stacked.
  std::vector<std::string> Hits(Vec2 p) {
    std::vector<std::string> names;
    for (const RaycastResult& r : events->RaycastAll(p)) names.push_back(r.gameObject->Name());
    return names;
  }
  // The path starts at the panel and must name an existing child, as the result is dereferenced
  // unchecked.
  GameObject& Find(const char* path) { return panel->Find(path)->gameObject(); }
  // Input scripted here reaches the UI only as frames are stepped, so each use is followed by Step
  // before anything is checked.
  ScriptedInput& script() { return InputSystem::Current().Scripted(); }

  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  EventSystem* events = nullptr;
};

// An empty list means that the point hits nothing.
struct HitCase {
  Vec2 point;
  std::vector<std::string> frontToBack;
};

class HitTest : public UiEventTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ReturnsGraphicsUnderThePointFrontToBack) { EXPECT_EQ(Hits(GetParam().point), GetParam().frontToBack); }

// At (280, 200) all three overlap, since A ends at x 300 and B starts at x 250. At (320, 200) the
// point has left A, and (99, 120) is just left of the panel's edge at x 100.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    ::testing::Values(HitCase{{120, 120}, {"A", "Panel"}}, HitCase{{280, 200}, {"B", "A", "Panel"}},
                      HitCase{{320, 200}, {"B", "Panel"}}, HitCase{{450, 350}, {"Panel"}},
                      HitCase{{300, 260}, {"Panel"}},  // just above A's top edge (A ends at y 250)
                      HitCase{{99, 120}, {}}, HitCase{{700, 500}, {}}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("At {} {}", c.point.x, c.point.y); }));

TEST_F(UiEventTest, NonBlockingGroupLetsHitsThrough) {
  CanvasGroup& group = Find("B").AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  EXPECT_EQ(Hits({280, 200}), (std::vector<std::string>{"A", "Panel"}));
  // A group on the panel applies to everything below it.
  group.SetBlocksRaycasts(true);
  panel->gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
  // B's own group blocks again, yet B is not hit either: one non-blocking group among the parents
  // is enough.
  EXPECT_TRUE(Hits({280, 200}).empty());
  // Unless the child's group ignores its parents.
  group.SetIgnoreParentGroups(true);
  // Only B comes back; A and the panel itself are still under the panel's non-blocking group.
  EXPECT_EQ(Hits({280, 200}), (std::vector<std::string>{"B"}));
}

TEST_F(UiEventTest, InactiveDisabledAndNonTargetGraphicsAreSkipped) {
  Find("B").SetActive(false);
  Find("A").GetComponent<Image>()->SetEnabled(false);
  // Two ways to drop out at the same point: B's whole object is inactive, while A is active and
  // only its Image is disabled.
  EXPECT_EQ(Hits({280, 200}), (std::vector<std::string>{"Panel"}));
  panel->gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_TRUE(Hits({280, 200}).empty());
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiEventTest, HigherSortingOrderCanvasIsInFront) {
  Canvas& overlay = MakeCanvas("Overlay", 5);
  MakeRect(overlay.transform(), "Popup", {0, 0}, {1280, 720});
  Canvas& under = MakeCanvas("Under", -1);
  MakeRect(under.transform(), "Backdrop", {0, 0}, {1280, 720});
  // The sorting order of the canvas outranks everything inside it: 5 is in front of the fixture's
  // canvas and -1 behind it.
  EXPECT_EQ(Hits({280, 200}), (std::vector<std::string>{"Popup", "B", "A", "Panel", "Backdrop"}));
  // -2 is below the -1 of the other canvas, so the popup goes from first to last; the order is
  // read anew, not fixed at creation.
  overlay.SetSortingOrder(-2);
  EXPECT_EQ(Hits({280, 200}).back(), "Popup");
}

TEST_F(UiEventTest, SiblingOrderDecidesWhichIsInFront) {
  // Later siblings are in front, so moving B to the first place puts A over it.
  Find("B").transform().SetAsFirstSibling();
  EXPECT_EQ(Hits({280, 200}), (std::vector<std::string>{"A", "B", "Panel"}));
}

TEST_F(UiEventTest, PointerOverUiFollowsTheMouse) {
  script().MoveMouse({120, 120});
  Step();
  EXPECT_TRUE(events->IsPointerOverGameObject());
  script().MoveMouse({900, 600});
  Step();
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(UiEventTest, ClickWithoutMotionIsDownUpClick) {
  std::vector<std::string> log;
  Find("B").AddComponent<Recorder>(log);
  script().Click({300, 200});
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST_F(UiEventTest, MotionUnderTheThresholdStillClicks) {
  std::vector<std::string> log;
  Find("B").AddComponent<Recorder>(log);
  // The motion is 6 by 5 px, about 7.8 px in all. The Recorder does handle drags, so it is the
  // threshold alone that keeps this a click.
  script().Drag({300, 200}, {306, 205}, 2);  // under 10 px
  Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST_F(UiEventTest, DragPastTheThresholdDragsInsteadOfClicking) {
  std::vector<std::string> log;
  Recorder& r = Find("B").AddComponent<Recorder>(log);
  script().Drag({300, 200}, {330, 200}, 3);  // 10 px per frame
  Step(6);
  // The pointer passes 310, 320 and 330. The first 10 px step already starts the drag and sends
  // its first drag event too, which gives one begin and three drags. The release sends up before
  // end, and no click.
  EXPECT_EQ(log, (std::vector<std::string>{"B:down", "B:begin", "B:drag", "B:drag", "B:drag", "B:up", "B:end"}));
  // The begin event carries the current position, not the press position (300, 200).
  EXPECT_EQ(r.beginAt, Vec2(310, 200));
}

TEST_F(UiEventTest, EventsGoToTheNearestHandlingParent) {
  std::vector<std::string> log;
  // The handler is looked for up the hierarchy from the object that was hit, so the panel receives
  // all three events though B lies in front of it.
  panel->gameObject().AddComponent<Recorder>(log);
  script().Click({280, 200});  // hits B, which handles nothing
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:down", "Panel:up", "Panel:click"}));
}

TEST_F(UiEventTest, ReleaseOverAnotherObjectIsNoClick) {
  Clicker& a = Find("A").AddComponent<Clicker>();
  Clicker& b = Find("B").AddComponent<Clicker>();
  script().MoveMouse({120, 120});
  script().PressMouse(0);
  // (330, 200) is on B but past A's right edge at 300, so press and release meet different
  // objects. Clicker handles no drag, so the missing click is due to the change of object and not
  // to a drag.
  script().Queue(1, InputEvent::MoveTo({330, 200}));
  script().Queue(2, InputEvent::ButtonUp(0));
  Step(4);
  EXPECT_EQ(a.clicks + b.clicks, 0);
  // A normal click afterwards still counts, so the abandoned press leaves nothing behind that
  // blocks the next one.
  script().Click({120, 120});
  Step(3);
  EXPECT_EQ(a.clicks, 1);
}

TEST_F(UiEventTest, ButtonClicksOnlyWhenInteractable) {
  Button& button = Find("B").AddComponent<Button>();
  int clicks = 0;
  // Added once, before the loop; adding it in each round would count one click several times.
  button.onClick.AddListener([&] { ++clicks; });
  struct Case {
    bool interactable;
    bool groupInteractable;
    bool groupBlocks;
    int expectedClicks;
  };
  // After the case where all is enabled, each case turns off one thing: the button itself, the
  // interactable flag of the parent's group, or its blocking of raycasts, in which case the click
  // never finds the button.
  for (const Case& c : {Case{true, true, true, 1}, Case{false, true, true, 0}, Case{true, false, true, 0},
                        Case{true, true, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.interactable << c.groupInteractable << c.groupBlocks);
    button.SetInteractable(c.interactable);
    CanvasGroup& group = panel->gameObject().AddComponent<CanvasGroup>();
    group.SetInteractable(c.groupInteractable);
    group.SetBlocksRaycasts(c.groupBlocks);
    clicks = 0;
    script().Click({300, 200});
    Step(3);
    EXPECT_EQ(clicks, c.expectedClicks);
    // The group must be gone before the next round adds its own, or the settings of both would
    // apply to the panel.
    world->DestroyImmediate(group);
  }
}

TEST_F(UiEventTest, ButtonTintsItsGraphicWhenDisabled) {
  Button& button = Find("B").AddComponent<Button>();
  Image& image = *Find("B").GetComponent<Image>();
  button.SetInteractable(false);
  // The tint follows at once, without a frame being stepped.
  EXPECT_EQ(image.tint(), button.colors().disabledColor);
  button.SetInteractable(true);
  EXPECT_EQ(image.tint(), button.colors().normalColor);
}

TEST_F(UiEventTest, GroupAlphaMultipliesIntoTheDrawList) {
  panel->gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Find("B").AddComponent<CanvasGroup>().SetAlpha(0.5f);
  Find("B").GetComponent<Image>()->SetColor(Color{1, 0, 0, 0.8f});
  // The list runs back to front, the reverse of a raycast: Panel, A, B.
  const std::vector<UiDrawItem> items = UiSystem::Current().BuildDrawList();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic->gameObject().Name(), "Panel");  // back to front
  EXPECT_EQ(items[2].graphic->gameObject().Name(), "B");
  EXPECT_NEAR(items[0].color.a, 0.5f, 1e-6f);
  // The alphas multiply down the hierarchy: 0.5 of the panel's group, 0.5 of B's group and 0.8 of
  // the image's own colour make 0.2.
  EXPECT_NEAR(items[2].color.a, 0.2f, 1e-6f);
  // The group state leaves out the graphic's colour, so it is 0.5 times 0.5.
  EXPECT_NEAR(CanvasGroup::StateAt(Find("B")).alpha, 0.25f, 1e-6f);
}

}  // namespace
}  // namespace engine::ui
