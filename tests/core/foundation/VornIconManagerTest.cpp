// Tests of the icon caches, HTML colours, rotation, both resizes and the screen and camera
// captures.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "core/foundation/VornIconManager.h"
#include "core/foundation/VornScreenUtil.h"
#include "core/foundation/VornStatics.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

using engine::Color;
using engine::Texture2D;
using Mode = VornIconManager::ImageFilterMode;

// A w x h texture whose pixel (x, y) has red x/255, green y/255: every pixel is distinct.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
  // Steps of 1/255 are exactly those of an 8-bit channel, so neighbouring pixels stay distinct
  // when stored as bytes. Sides above 256 would push a channel past 1.
  auto t = std::make_shared<Texture2D>(w, h);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) t->SetPixel(x, y, Color{x / 255.0f, y / 255.0f, 0.5f, 1.0f});
  t->Apply();
  return t;
}

class VornIconManagerTest : public engine::testing::TestWorld {};

TEST_F(VornIconManagerTest, SameColourAndSizeShareOneTexture) {
  const Color c{0.2f, 0.4f, 0.6f, 1.0f};
  const auto first = VornIconManager::GetIcon(c, 3, 2);
  // This compares pointers, so it demands the same texture object and not just equal pixels.
  EXPECT_EQ(VornIconManager::GetIcon(c, 3, 2), first);
  ASSERT_EQ(first->Width(), 3);
  ASSERT_EQ(first->Height(), 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(first->GetPixel(x, y), c);
}

TEST_F(VornIconManagerTest, DifferentSizesOrColoursNeverShareATexture) {
  const Color c = Color::Red();
  // These two requests would meet under a key summed from weighted parts.
  const auto tall = VornIconManager::GetIcon(c, 1, 11);
  const auto wide = VornIconManager::GetIcon(c, 2, 1);
  EXPECT_NE(tall, wide);
  EXPECT_EQ(tall->Height(), 11);
  EXPECT_EQ(wide->Width(), 2);
  // Colours whose weighted sums match: g * 10000 equals r * 100000 here.
  const auto a = VornIconManager::GetIcon(Color{0.1f, 0.0f, 0.0f, 1.0f}, 1, 1);
  const auto b = VornIconManager::GetIcon(Color{0.0f, 1.0f, 0.0f, 1.0f}, 1, 1);
  EXPECT_NE(a, b);
  // Reading the pixel back shows that the second request got its own colour and not the texture
  // made for the first.
  EXPECT_EQ(b->GetPixel(0, 0), Color::Green());
}

TEST_F(VornIconManagerTest, CachesBelongToTheirWorld) {
  const auto first = VornIconManager::GetIcon(Color::Blue(), 1, 1);
  // The old world is destroyed before the new one is made. The test still holds the first texture,
  // so its address cannot be used again and the pointer comparison below is reliable.
  world.reset();
  world = std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = 1.0f / 60});
  EXPECT_NE(VornIconManager::GetIcon(Color::Blue(), 1, 1), first);
}

struct HtmlCase {
  const char* text;
  Color expected;
};

class GetColorFromHtmlTest : public ::testing::TestWithParam<HtmlCase> {};

TEST_P(GetColorFromHtmlTest, ParsesHashFormsAndNamesElseGivesTheFallback) {
  // No text in the table parses to this colour, so a result equal to it can only be the fallback.
  const Color fallback{0.25f, 0.5f, 0.75f, 1.0f};
  EXPECT_EQ(VornIconManager::GetColorFromHtml(GetParam().text, fallback), GetParam().expected) << GetParam().text;
}

// In the short forms each digit is doubled: the 8 in "#0F08" becomes hex 88, an alpha of 136/255,
// while the 80 in "#00FF0080" is 128/255. Letter case does not matter in digits or names. A
// missing hash, five digits, a digit that is not hex, or a name that only begins with a known one
// gives the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, GetColorFromHtmlTest,
    ::testing::Values(
        HtmlCase{"#FF0000", Color::Red()}, HtmlCase{"#ff0000", Color::Red()}, HtmlCase{"#f00", Color::Red()},
        HtmlCase{"#00FF0080", Color{0, 1, 0, 128 / 255.0f}}, HtmlCase{"#0F08", Color{0, 1, 0, 136 / 255.0f}},
        HtmlCase{"red", Color::Red()}, HtmlCase{"Teal", Color{0, 128 / 255.0f, 128 / 255.0f, 1}},
        HtmlCase{"", Color{0.25f, 0.5f, 0.75f, 1.0f}}, HtmlCase{"FF0000", Color{0.25f, 0.5f, 0.75f, 1.0f}},
        HtmlCase{"#12345", Color{0.25f, 0.5f, 0.75f, 1.0f}}, HtmlCase{"#GG0000", Color{0.25f, 0.5f, 0.75f, 1.0f}},
        HtmlCase{"reddish", Color{0.25f, 0.5f, 0.75f, 1.0f}}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Text {}", c.text); }));

TEST_F(VornIconManagerTest, DefaultFallbackIsOpaqueBlackAndHtmlIconsAreOnePixel) {
  EXPECT_EQ(VornIconManager::GetColorFromHtml(""), Color::Black());
  const auto icon = VornIconManager::GetIconFromHtmlColorString("#FF0000");
  EXPECT_EQ(icon->Width(), 1);
  EXPECT_EQ(icon->GetPixel(0, 0), Color::Red());
  // The name and the hex form give the same texture object, so sharing follows the parsed colour
  // and not the text.
  EXPECT_EQ(VornIconManager::GetIconFromHtmlColorString("red"), icon);
  EXPECT_EQ(VornIconManager::GetIconFromHtmlColorString("bogus")->GetPixel(0, 0), Color::Black());
}

TEST_F(VornIconManagerTest, MissingResourceIsRememberedAsAOnePixelPlaceholder) {
  const auto first = VornIconManager::GetIconAtPath("Icons/DoesNotExist");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 1);
  EXPECT_EQ(first->Height(), 1);
  // The same placeholder comes back, so a failed lookup is cached like a successful one.
  EXPECT_EQ(VornIconManager::GetIconAtPath("Icons/DoesNotExist"), first);
}

TEST(VornIconAtPathTest, LoadsTheResourceImageOnce) {
  const auto assets = std::filesystem::temp_directory_path() / ("vorn-icons-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(assets / "resources/Icons");
  // Two RGBA pixels in one row, red then blue, so swapped columns or colour channels would be
  // noticed.
  engine::Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  engine::SavePng((assets / "resources/Icons/Pair.png").string(), image);
  {
    // The resource is asked for without its "resources" folder or its extension. The inner scope
    // destroys the world before the assets folder is removed.
    engine::World world(engine::WorldOptions{.fixedFrameTime = 1.0f / 60, .assetsDir = assets.string()});
    const auto icon = VornIconManager::GetIconAtPath("Icons/Pair");
    ASSERT_EQ(icon->Width(), 2);
    EXPECT_EQ(icon->GetPixel(0, 0), Color::Red());
    EXPECT_EQ(icon->GetPixel(1, 0), Color::Blue());
    // With the file gone, the next request can succeed only from the cache.
    std::filesystem::remove(assets / "resources/Icons/Pair.png");
    EXPECT_EQ(VornIconManager::GetIconAtPath("Icons/Pair"), icon);
  }
  std::filesystem::remove_all(assets);
}

// ---- rotation ----

TEST(VornRotateTest, ZeroDegreesReproducesTheImage) {
  const auto source = Gradient(4, 3);
  const auto turned = VornIconManager::Rotate(*source, 0);
  // Even a turn by zero gives a new texture, so a caller can change the result without touching
  // the source.
  ASSERT_NE(turned, source);
  EXPECT_EQ(turned->GetPixels(), source->GetPixels());
}

TEST(VornRotateTest, NinetyDegreesTurnsASquareAQuarterWithEveryPixelFromInside) {
  const auto source = Gradient(3, 3);
  const auto turned = VornIconManager::Rotate(*source, 90);
  // Destination (x, y) takes source (2 - y, x): (0, 0) comes from (2, 0), and the middle pixel (1,
  // 1) stays in place.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(turned->GetPixel(x, y), source->GetPixel(2 - y, x)) << x << "," << y;
  auto full = source;
  // Four quarter turns make a full one. The pixels must match exactly, so no turn may blend
  // neighbours or lose an edge.
  for (int i = 0; i < 4; ++i) full = VornIconManager::Rotate(*full, 90);
  EXPECT_EQ(full->GetPixels(), source->GetPixels());
}

TEST(VornRotateTest, FortyFiveDegreesLeavesTheCornersTransparent) {
  // A corner pixel of an 8 x 8 image lies about 4.95 from the centre. Turned by 45 degrees it
  // falls on an axis, beyond the half side of 4, so there is no source pixel to read.
  const auto turned = VornIconManager::Rotate(*Gradient(8, 8), 45);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {7, 0}, {0, 7}, {7, 7}})
    EXPECT_EQ(turned->GetPixel(x, y), Color::Clear()) << x << "," << y;
  // A pixel near the middle must be fully opaque, which shows that the transparent corners do not
  // bleed inwards.
  EXPECT_EQ(turned->GetPixel(3, 4).a, 1.0f);
}

// ---- processor resize ----

struct SizeCase {
  int w, h;
  float scale;
  int expectedW, expectedH;
};

class ResizeTextureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ResizeTextureSizeTest, RoundsTheScaledSizeHalfToEven) {
  const SizeCase& c = GetParam();
  // The size must not depend on the filter, so each row runs through all three modes.
  for (Mode mode : {Mode::Nearest, Mode::Biliner, Mode::Average}) {
    const auto result = VornIconManager::ResizeTexture(*Gradient(c.w, c.h), mode, c.scale);
    EXPECT_EQ(result->Width(), c.expectedW);
    EXPECT_EQ(result->Height(), c.expectedH);
  }
}

// Halves go to the even neighbour: 5 * 0.5 = 2.5 gives 2, but 7 * 0.5 = 3.5 gives 4. In the 10 x 3
// row the height 1.5 becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizeTextureSizeTest,
    ::testing::Values(SizeCase{5, 5, 0.5f, 2, 2}, SizeCase{7, 7, 0.5f, 4, 4}, SizeCase{4, 4, 2.0f, 8, 8},
                      SizeCase{10, 3, 0.5f, 5, 2}, SizeCase{3, 1, 1.0f, 3, 1}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("{}x{} by {}", c.w, c.h, c.scale); }));

TEST(VornResizeTextureTest, NearestUpscaleReadsTheLastColumnAndRowWithoutFailing) {
  const auto source = Gradient(4, 4);
  const auto result = VornIconManager::ResizeTexture(*source, Mode::Nearest, 2);
  // Centre of destination x is x / 2; halves round to even and 3.5 is held to the last column.
  EXPECT_EQ(result->GetPixel(0, 0), source->GetPixel(0, 0));
  EXPECT_EQ(result->GetPixel(1, 0), source->GetPixel(0, 0));
  // Column 3 samples 1.5 and row 5 samples 2.5; both round to the even 2.
  EXPECT_EQ(result->GetPixel(3, 5), source->GetPixel(2, 2));
  EXPECT_EQ(result->GetPixel(7, 7), source->GetPixel(3, 3));
}

TEST(VornResizeTextureTest, BilinearBlendsNeighboursAndHoldsTheEdge) {
  Texture2D source(2, 1);
  source.SetPixel(0, 0, Color::Black());
  source.SetPixel(1, 0, Color::White());
  // Destination column x samples source position x / 2. Column 1 falls at 0.5, halfway between
  // black and white. Column 3 falls at 1.5, past the last source column, and must repeat white
  // instead of blending with something outside.
  const auto result = VornIconManager::ResizeTexture(source, Mode::Biliner, 2);
  EXPECT_EQ(result->GetPixel(0, 0), Color::Black());
  EXPECT_NEAR(result->GetPixel(1, 0).r, 0.5f, 1.0f / 255);
  EXPECT_EQ(result->GetPixel(2, 0), Color::White());
  EXPECT_EQ(result->GetPixel(3, 0), Color::White());
}

TEST(VornResizeTextureTest, AverageTakesTheMeanAroundTheSamplePoint) {
  Texture2D source(4, 4);
  // Red is (x + 4y) / 20, which differs for every pixel and peaks at 15 / 20 = 0.75, so nothing is
  // clamped and the mean stays exact.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) source.SetPixel(x, y, Color{(x + 4 * y) / 20.0f, 0, 0, 1});
  const auto result = VornIconManager::ResizeTexture(source, Mode::Average, 0.5f);
  // Destination (1, 1) samples about (2, 2) with half-extents 1: columns and rows 1..2.
  const float mean = ((1 + 4) + (2 + 4) + (1 + 8) + (2 + 8)) / 4.0f / 20.0f;
  // The four samples are 5, 6, 9 and 10, whose mean 7.5 gives 7.5 / 20 = 0.375. The tolerance of
  // one byte step allows for 8-bit storage.
  EXPECT_NEAR(result->GetPixel(1, 1).r, mean, 1.0f / 255);
  // Destination (0, 0) samples about (0, 0): only the first column and row are inside.
  EXPECT_EQ(result->GetPixel(0, 0).r, 0.0f);
}

TEST(VornResizeTextureTest, ScaleThatLeavesNoPixelIsAnErrorNamingTheScale) {
  // 4 * 0.1 = 0.4 rounds to a side of 0, and a texture without pixels is refused. The message must
  // contain the parameter's name so that the caller can find the wrong argument.
  try {
    (void)VornIconManager::ResizeTexture(*Gradient(4, 4), Mode::Nearest, 0.1f);
    FAIL() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("pScale"), std::string::npos);
  }
}

// ---- render-target resize ----

TEST(VornResizeTest, CopiesThroughARenderTargetWithPointSampling) {
  const auto source = Gradient(4, 2);
  const auto result = VornIconManager::Resize(*source, 64, 32);
  ASSERT_EQ(result->Width(), 64);
  ASSERT_EQ(result->Height(), 32);
  // The mode is checked on the source because filtering belongs to the texture being sampled, not
  // to the one written.
  EXPECT_EQ(source->filterMode(), engine::FilterMode::Point);
  // Both sides grow by 16, so y / 16 in whole numbers gives source row 0 for rows 0 to 15 and row
  // 1 for rows 16 to 31. The outermost columns are compared because blending or a shifted sample
  // would show there first.
  for (int y = 0; y < 32; ++y) {
    EXPECT_EQ(result->GetPixel(0, y), source->GetPixel(0, y / 16)) << y;
    EXPECT_EQ(result->GetPixel(63, y), source->GetPixel(3, y / 16)) << y;
  }
}

// ---- captures ----

class VornScreenUtilTest : public engine::testing::TestWorld {
 protected:
  VornScreenUtilTest() { VornStatics::ResetForTests(); }  // the routine runner of an earlier world is gone
  ~VornScreenUtilTest() override {
    // The base class would destroy the world only after this body has finished, so it is dropped
    // by hand to let the statics be cleared once the world is gone.
    world.reset();
    VornStatics::ResetForTests();
  }
};

TEST_F(VornScreenUtilTest, ScreenCaptureArrivesAfterTheFrameAtFullSize) {
  std::vector<std::shared_ptr<Texture2D>> shots;
  VornScreenUtil::TakeScreenshot([&](std::shared_ptr<Texture2D> t) { shots.push_back(std::move(t)); });
  // The limit of 5000 is larger than both screen sides, and a limit only shrinks, so this shot
  // must have the same size as the unlimited one.
  VornScreenUtil::TakeScreenshot(5000, [&](std::shared_ptr<Texture2D> t) { shots.push_back(std::move(t)); });
  // The callback must not run inside the request; the picture is delivered only once frames have
  // passed.
  EXPECT_TRUE(shots.empty());
  Step(2);
  ASSERT_EQ(shots.size(), 2u);
  for (const auto& shot : shots) {
    EXPECT_EQ(shot->Width(), engine::Screen::Width());
    EXPECT_EQ(shot->Height(), engine::Screen::Height());
    EXPECT_EQ(shot->GetPixel(10, 10), Color::Black());  // no camera: the neutral opaque frame
  }
}

TEST_F(VornScreenUtilTest, MaxSizeScalesTheLargerSideDown) {
  std::shared_ptr<Texture2D> shot;
  VornScreenUtil::TakeScreenshot(100, [&](std::shared_ptr<Texture2D> t) { shot = std::move(t); });
  Step(2);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 100);
  EXPECT_EQ(shot->Height(), 56);  // 720 * 100 / 1280 = 56.25
}

TEST_F(VornScreenUtilTest, CameraCaptureRendersOnceAndRemovesItsObject) {
  engine::GameObject& go = engine::GameObject::Create("Cam");
  auto& camera = go.AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  // The half-transparent background lets the final pixel check tell whether alpha was carried into
  // the capture.
  camera.SetBackgroundColor(Color{1, 0, 0, 0.5f});
  int calls = 0;
  std::shared_ptr<Texture2D> shot;
  VornScreenUtil::TakeScreenshot(camera, [&](std::shared_ptr<Texture2D> t) {
    ++calls;
    shot = std::move(t);
  });
  // More frames pass than one capture needs, so a capture that repeated itself would raise the
  // call count above 1.
  Step(3);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), engine::Screen::Width());
  EXPECT_EQ(shot->GetPixel(5, 5), Color::Red());  // opaque: a capture keeps colour only
  // The camera must not keep the capture's render target, or its later frames would go there
  // instead of to the screen.
  EXPECT_EQ(camera.targetTexture(), nullptr);
  // Searches the world by name for the helper object, which must be gone once the picture has been
  // delivered.
  for (const auto& object : world->Objects()) EXPECT_NE(object->Name(), "QxScreenshot");
}

}  // namespace
}  // namespace vorn
