// Tests of UiBatcher: canvas images and texts become screen-space triangles in draw order,
// with their colour, canvas-group alpha, sprite texture and atlas glyphs; labels measure
// from the top of the screen; the demo ad card is drawn while it is up.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backend/Overlay.h"
#include "engine/backend/UiBatcher.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GuiLabels.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct Box {
  float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};

Box Extent(const UiBatch& batch) {
  Box b;
  for (const auto& v : batch.vertices) {
    b.xMin = std::min(b.xMin, v.position.x);
    b.yMin = std::min(b.yMin, v.position.y);
    b.xMax = std::max(b.xMax, v.position.x);
    b.yMax = std::max(b.yMax, v.position.y);
  }
  return b;
}

class UiBatcherTest : public testing::TestWorld {
 protected:
  UiBatcherTest() {
    GameObject& canvasObject = ui::UiObject::Create("Canvas");
    canvasObject.AddComponent<ui::Canvas>();
    canvas = &canvasObject.transform();
  }

  // A child of the canvas anchored at the lower-left corner.
  GameObject& Element(const char* name, Vec2 position, Vec2 size) {
    GameObject& go = ui::UiObject::Create(name, canvas);
    ui::RectTransform& r = ui::UiObject::Rect(go);
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return go;
  }

  const std::vector<UiBatch>& Batch(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight) {
    batcher.Begin(width, height);
    for (const auto& item : ui::UiSystem::Current().BuildDrawList()) batcher.Add(item);
    AddOverlay(batcher, width, height);
    return batcher.Batches();
  }

  Transform* canvas = nullptr;
  FontAtlas atlas{512};
  UiBatcher batcher{atlas};
};

TEST_F(UiBatcherTest, APlainImageCoversItsRectWithItsColourTimesGroupAlpha) {
  GameObject& go = Element("Image", {40, 30}, {200, 100});
  go.AddComponent<ui::Image>().SetColor({1, 0, 1, 1});
  canvas->gameObject().AddComponent<ui::CanvasGroup>().SetAlpha(0.5f);
  const auto& batches = Batch();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].source, UiBatch::Source::White);
  ASSERT_EQ(batches[0].vertices.size(), 6u);
  const Box b = Extent(batches[0]);
  EXPECT_FLOAT_EQ(b.xMin, 40);
  EXPECT_FLOAT_EQ(b.yMin, 30);
  EXPECT_FLOAT_EQ(b.xMax, 240);
  EXPECT_FLOAT_EQ(b.yMax, 130);
  EXPECT_EQ(batches[0].vertices[0].color, (Color{1.0f, 0.0f, 1.0f, 0.5f}));
}

TEST_F(UiBatcherTest, SpritesTextsAndImagesKeepTheirDrawingOrder) {
  auto texture = std::make_shared<Texture2D>(4, 4);
  Element("Back", {0, 0}, {50, 50}).AddComponent<ui::Image>().SetSprite(ui::Sprite::Create(texture, {0, 0, 4, 4}));
  auto& text = Element("Text", {100, 100}, {400, 80}).AddComponent<ui::Text>();
  text.SetText("Проверка");
  text.SetFontSize(32);
  Element("Front", {10, 10}, {20, 20}).AddComponent<ui::Image>();
  const auto& batches = Batch();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].source, UiBatch::Source::Texture);
  EXPECT_EQ(batches[0].texture, texture.get());
  EXPECT_EQ(batches[1].source, UiBatch::Source::Glyphs);
  EXPECT_EQ(batches[1].vertices.size(), 8u * 6u);  // eight letters, two triangles each
  const Box t = Extent(batches[1]);
  EXPECT_GE(t.xMin, 100);
  EXPECT_LE(t.yMax, 180.5f);
  EXPECT_GT(t.xMax - t.xMin, 100);  // eight letters of 32 px are well over 100 px wide
  EXPECT_EQ(batches[2].source, UiBatch::Source::White);
}

TEST_F(UiBatcherTest, AHalfHorizontalFillDrawsTheLeftHalf) {
  auto& image = Element("Bar", {0, 0}, {200, 20}).AddComponent<ui::Image>();
  image.SetType(ui::Image::Type::Filled);
  image.SetFillMethod(ui::Image::FillMethod::Horizontal);
  image.SetFillAmount(0.5f);
  const auto& batches = Batch();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_FLOAT_EQ(Extent(batches[0]).xMax, 100);
}

TEST_F(UiBatcherTest, LabelsAreLaidOutFromTheTopOfTheScreen) {
  ui::GuiLabels::Label({20, 10, 300, 40}, "Счёт 42", 20, Color::Yellow());
  const auto& batches = Batch();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].source, UiBatch::Source::Glyphs);
  const Box b = Extent(batches[0]);
  EXPECT_GE(b.xMin, 20);
  EXPECT_LE(b.yMax, Screen::kDefaultHeight - 10 + 0.5f);
  EXPECT_GT(b.yMin, Screen::kDefaultHeight - 10 - 30);
  EXPECT_EQ(batches[0].vertices[0].color, Color::Yellow());
  Step();  // labels live for one frame
  EXPECT_TRUE(Batch().empty());
}

TEST_F(UiBatcherTest, TheDemoAdCardCoversTheGameWhileItIsUp) {
  auto ads = std::make_unique<DemoAdNetwork>(DemoAdOptions{.fillDelayMs = 10, .windowed = true});
  DemoAdNetwork& network = *ads;
  Services::SetAds(std::move(ads));
  EXPECT_TRUE(Batch().empty());
  network.Init("key");
  network.LoadInterstitial();
  Step(5);
  ASSERT_TRUE(network.IsInterstitialReady());
  network.ShowInterstitial();
  ASSERT_TRUE(network.IsShowingCard());
  // The text stays inside the card on a wide screen and on tall, narrow ones, where the size the
  // height suggests would run its longest line past the card's sides.
  const std::pair<int, int> screens[] = {{Screen::kDefaultWidth, Screen::kDefaultHeight}, {600, 860}, {360, 640}};
  for (const auto& [width, height] : screens) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    const auto& batches = Batch(width, height);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].source, UiBatch::Source::White);  // shade, border, card
    EXPECT_EQ(batches[1].source, UiBatch::Source::Glyphs);
    const Rect card = AdCardRect(width, height);
    const Box text = Extent(batches[1]);
    EXPECT_GE(text.xMin, card.XMin());
    EXPECT_LE(text.xMax, card.XMax());
    EXPECT_GE(text.yMin, card.YMin());
    EXPECT_LE(text.yMax, card.YMax());
  }
  // Readable where it fits: the wide screen keeps the size its height suggests.
  EXPECT_EQ(AdCardTextSize(network.CardText(), Screen::kDefaultWidth, Screen::kDefaultHeight),
            Screen::kDefaultHeight / 24);
}

}  // namespace
}  // namespace engine
