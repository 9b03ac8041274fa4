// Tests of RectTransform layout, canvas fitting and scaling, and screen-point conversions.
// Depends on engine/ui and the UI test support. Main thread only.
#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CaseNames.h"

namespace engine::ui {
namespace {

// Checks where rects end up on the screen and how screen points map back into them. Most tests
// build a canvas, place a rect through anchors, pivot, size and anchored position, then compare
// its world corners with pixel positions worked out by hand. A canvas takes up a new screen size
// or scaler setting on Refresh, so the tests call it after such changes and before reading
// positions. The scale factor formula is tested separately on a bare CanvasScaler.
class RectTransformTest : public testing::UiTest {};

// Compares x and y to a thousandth of a pixel, which absorbs float rounding. z is not compared.
void ExpectVec(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct LayoutCase {
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec2 worldMin, worldMax;  // expected corners in screen pixels
};

// Takes the parameter through the interface class because the fixture already derives from gtest's
// Test, which must be a base just once.
class LayoutTest : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

// The parent spans (100, 100)..(500, 300) on the screen.
TEST_P(LayoutTest, PlacesTheRectAgainstItsParent) {
  const LayoutCase& c = GetParam();
  Canvas& canvas = MakeCanvas();
  // The last argument leaves out the Image, since only the rect itself matters for layout.
  RectTransform& parent = MakeRect(canvas.transform(), "Parent", {100, 100}, {400, 200}, false);
  RectTransform& rt = UiObject::Rect(UiObject::Create("Child", &parent));
  rt.SetAnchorMin(c.anchorMin);
  rt.SetAnchorMax(c.anchorMax);
  rt.SetPivot(c.pivot);
  rt.SetSizeDelta(c.sizeDelta);
  // Places the pivot relative to the anchor. In the top-right case the anchor is the parent corner
  // (500, 300), so the pivot lands on (490, 290); the 50x20 rect hangs down and left from it,
  // starting at (440, 270).
  rt.SetAnchoredPosition(c.anchoredPosition);
  // Corner 0 is the lower left and corner 2 the upper right, so the two of them fix an unrotated
  // rect.
  const auto corners = rt.WorldCorners();
  ExpectVec(corners[0], Vec3(c.worldMin, 0));
  ExpectVec(corners[2], Vec3(c.worldMax, 0));
  EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
}

// With separated anchors, sizeDelta is added to the anchor span instead of being the size. In the
// horizontally stretched case the width is 400 - 40 = 360, centred on x = 300, which gives 120 to
// 480.
INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTest,
                         ::testing::Values(
                             // centred anchor and pivot
                             LayoutCase{{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 175}, {350, 225}},
                             // top-right anchor, top-right pivot, pulled in by (-10, -10)
                             LayoutCase{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, {440, 270}, {490, 290}},
                             // stretched horizontally with 20 px margins, 40 px tall at the bottom
                             LayoutCase{{0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {-40, 40}, {120, 100}, {480, 140}},
                             // fully stretched: sizeDelta zero fills the parent
                             LayoutCase{{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}, {500, 300}}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Anchors {} {} to {} {} pivot {} {}", c.anchorMin.x, c.anchorMin.y,
                                              c.anchorMax.x, c.anchorMax.y, c.pivot.x, c.pivot.y);
                         }));

TEST_F(RectTransformTest, OffsetsAreInsetsFromTheAnchors) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = MakeRect(canvas.transform(), "Parent", {0, 0}, {400, 200}, false);
  RectTransform& rt = UiObject::Rect(UiObject::Create("Child", &parent));
  // The anchors go first because both offsets are measured from them: offsetMin from the
  // lower-left anchor, offsetMax from the upper-right one.
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetOffsetMin({10, 20});
  rt.SetOffsetMax({-30, -40});
  // The offsets amount to a sizeDelta of (-30 - 10, -40 - 20) = (-40, -60), so the 400x200 parent
  // leaves 360x140.
  EXPECT_EQ(rt.rect().Size(), Vec2(360, 140));
  ExpectVec(rt.WorldCorners()[0], {10, 20, 0});
  ExpectVec(rt.WorldCorners()[2], {370, 160, 0});
  EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vec2(-30, -40));
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAnchored) {
  Canvas& canvas = MakeCanvas();
  RectTransform& parent = MakeRect(canvas.transform(), "Parent", {0, 0}, {400, 200}, false);
  RectTransform& corner = UiObject::Rect(UiObject::Create("Corner", &parent));
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({20, 20});
  corner.SetAnchoredPosition({0, 0});
  // The parent's pivot is its lower-left corner, so it grows up and to the right. The child must
  // follow to (600, 300) with its anchored position untouched; a stored world position would leave
  // it at (400, 200).
  parent.SetSizeDelta({600, 300});
  ExpectVec(corner.WorldCorners()[2], {600, 300, 0});
  EXPECT_EQ(corner.anchoredPosition(), Vec2(0, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& rt = MakeRect(canvas.transform(), "R", {0, 0}, {10, 10});
  // Goes through the general transform setter, not the rect's own, so the anchored position has to
  // be derived back from the new position.
  rt.SetPosition({300, 200, 0});
  // The canvas centre is the anchor reference of a centred anchor; ours is the lower-left.
  EXPECT_EQ(rt.anchoredPosition(), Vec2(300, 200));
  EXPECT_EQ(rt.WorldPivot(), Vec3(300, 200, 0));
}

TEST_F(RectTransformTest, CanvasCoversTheScreenAndFollowsResizes) {
  Canvas& canvas = MakeCanvas();
  const auto corners = canvas.rectTransform().WorldCorners();
  ExpectVec(corners[0], {0, 0, 0});
  ExpectVec(corners[2], {1280, 720, 0});
  RectTransform& topRight = UiObject::Rect(UiObject::Create("TR", &canvas.transform()));
  topRight.SetAnchorMin({1, 1});
  topRight.SetAnchorMax({1, 1});
  topRight.SetAnchoredPosition({-5, -5});
  Screen::SetResolution(800, 600);
  // The canvas is refreshed by hand because no frame is stepped here. The child's pivot then sits
  // 5 px in from the new corner: 800 - 5 and 600 - 5.
  canvas.Refresh();
  ExpectVec(topRight.Position(), {795, 595, 0});
}

struct ScaleCase {
  CanvasScaler::ScaleMode mode;
  float match;
  Vec2 screen;
  float expected;
};

class ScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalerTest, ComputesTheFactor) {
  const ScaleCase& c = GetParam();
  CanvasScaler scaler;
  scaler.SetUiScaleMode(c.mode);
  // Set in all cases although it counts only in ConstantPixelSize mode; the ScaleWithScreenSize
  // cases show that it is ignored there.
  scaler.SetScaleFactor(1.5f);
  scaler.SetReferenceResolution({800, 600});
  scaler.SetMatchWidthOrHeight(c.match);
  EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f);
}

// For a 1600x600 screen the width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1;
// match 0 takes the first and match 1 the second. A match of 5 counts as 1, so the last case gives
// 1200 / 600 = 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScalerTest,
    ::testing::Values(ScaleCase{CanvasScaler::ScaleMode::ConstantPixelSize, 0, {1600, 1200}, 1.5f},
                      ScaleCase{CanvasScaler::ScaleMode::ScaleWithScreenSize, 0, {1600, 600}, 2},
                      ScaleCase{CanvasScaler::ScaleMode::ScaleWithScreenSize, 1, {1600, 600}, 1},
                      // halfway on the log scale: sqrt(2 * 1)
                      ScaleCase{CanvasScaler::ScaleMode::ScaleWithScreenSize, .5f, {1600, 600}, 1.41421f},
                      ScaleCase{CanvasScaler::ScaleMode::ScaleWithScreenSize, 5, {800, 1200}, 2}),
    ::railwarden::testing::NameCasesBy([](const auto& c) {
      return fmt::format(
          "{} match {} screen {}x{}",
          c.mode == CanvasScaler::ScaleMode::ConstantPixelSize ? "ConstantPixelSize" : "ScaleWithScreenSize", c.match,
          c.screen.x, c.screen.y);
    }));

TEST_F(RectTransformTest, ScaledCanvasKeepsItsUnitsInReferencePixels) {
  Canvas& canvas = MakeCanvas();
  auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({640, 360});
  // Both ratios are 2 (1280 / 640 and 720 / 360), so the result does not depend on the match
  // setting, which is left at its default.
  canvas.Refresh();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);
  EXPECT_EQ(canvas.rectTransform().rect().Size(), Vec2(640, 360));
  RectTransform& r = MakeRect(canvas.transform(), "R", {10, 10}, {20, 20});
  // The upper-right corner is at 10 + 20 = 30 canvas units, or 60 screen pixels.
  ExpectVec(r.WorldCorners()[2], {60, 60, 0});
  Vec2 local;
  // The output is read only after success. Screen 40 is canvas 20, and the rect's pivot at 10
  // leaves a local 10.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {40, 40}, local));
  EXPECT_NEAR(local.x, 10, 1e-3f);
  EXPECT_NEAR(local.y, 10, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {59, 59}));
  // x = 61 is 30.5 canvas units, just past the right edge at 30, while y = 30 lies well inside, so
  // x alone decides.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {61, 30}));
}

TEST_F(RectTransformTest, WorldToScreenPointPassesThroughWithoutCamera) {
  // With a null camera, world units are taken as screen pixels and z is dropped.
  EXPECT_EQ(RectTransformUtility::WorldToScreenPoint(nullptr, {12, 34, 56}), Vec2(12, 34));
}

TEST_F(RectTransformTest, PlainTransformIsNotARect) {
  GameObject& go = GameObject::Create("Plain");
  // Rect returns a reference and so has no null to hand back; an object with a plain Transform is
  // reported by an exception.
  EXPECT_THROW((void)UiObject::Rect(go), std::logic_error);
}

}  // namespace
}  // namespace engine::ui
