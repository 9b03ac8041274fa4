// Texture pixels, PNG round trips, the atomic SavePng, blits and reading render textures back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _path = fs::temp_directory_path() / ("render-test-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(_path);
    fs::create_directories(_path);
  }
  ~TempDir() { fs::remove_all(_path); }
  [[nodiscard]] const fs::path& Path() const { return _path; }
  [[nodiscard]] std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(_path)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  fs::path _path;
};

// A 3x2 texture whose every pixel differs: red grows with x, green with y.
Texture2D Gradient() {
  Texture2D t(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) t.SetPixel(x, y, {x / 2.0f, static_cast<float>(y), 0.2f, 1.0f - 0.4f * y});
  return t;
}

TEST(TextureTest, PixelsAreAddressedFromTheLowerLeftAndCheckedForRange) {
  Texture2D t = Gradient();
  EXPECT_EQ(t.GetPixel(2, 1), (Color{1, 1, 0.2f, 0.6f}));
  EXPECT_EQ(t.GetPixel(0, 0), (Color{0, 0, 0.2f, 1}));
  std::vector<Color> all = t.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[1], t.GetPixel(1, 0)) << "rows run from the bottom, left to right";
  EXPECT_EQ(all[3], t.GetPixel(0, 1));

  Texture2D copy(3, 2);
  copy.SetPixels(all);
  EXPECT_EQ(copy.GetPixels(), all);
  EXPECT_THROW(copy.SetPixels(std::vector<Color>(5)), std::invalid_argument);
  EXPECT_THROW((void)t.GetPixel(3, 0), std::out_of_range);
  EXPECT_THROW(t.SetPixel(0, -1, Color::Red()), std::out_of_range);
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);

  const uint64_t before = t.Version();
  t.Apply();
  EXPECT_GT(t.Version(), before);
}

TEST(TextureTest, PngRoundTripThroughAFileKeepsEveryPixelAndTheOrientation) {
  TempDir dir;
  const std::string path = (dir.Path() / "shot.png").string();
  Texture2D original = Gradient();
  SavePng(path, original.ToImage());

  // Image rows run from the top: the top row of the file is the texture's row y = 1.
  const Image image = LoadImageFile(path);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.rgba[0 * 4 + 1], 255) << "top-left pixel is green (y = 1)";

  Texture2D loaded(1, 1);
  loaded.LoadImageFile(path);
  EXPECT_EQ(loaded.Width(), 3);
  EXPECT_EQ(loaded.GetPixels(), original.GetPixels());

  Texture2D fromBytes(1, 1);
  fromBytes.LoadImage(original.EncodeToPNG());
  EXPECT_EQ(fromBytes.GetPixels(), original.GetPixels());
}

TEST(TextureTest, BadImageInputIsAnErrorThatLeavesTheTextureAlone) {
  Texture2D t = Gradient();
  const std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
  EXPECT_THROW(t.LoadImage(junk), std::runtime_error);
  EXPECT_EQ(t.Width(), 3);
  EXPECT_THROW(LoadImageFile("/nonexistent/file.png"), std::runtime_error);
  EXPECT_THROW((void)EncodePng(Image{2, 2, std::vector<uint8_t>(3)}), std::invalid_argument);
}

TEST(TextureTest, SavePngReplacesTheOldFileAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path path = dir.Path() / "screenshot.png";
  { std::ofstream(path) << "old contents that are not a png"; }
  SavePng(path.string(), Gradient().ToImage());
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"screenshot.png"});
  EXPECT_EQ(LoadImageFile(path.string()).width, 3);

  // A failed save (folder missing) throws with the path and leaves nothing behind.
  try {
    SavePng((dir.Path() / "missing" / "x.png").string(), Gradient().ToImage());
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Files(), std::vector<std::string>{"screenshot.png"});

  // A file where the folder should be is named as such, not as a missing folder.
  try {
    SavePng((path / "x.png").string(), Gradient().ToImage());
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is not a folder"), std::string::npos) << e.what();
  }
}

TEST(TextureTest, BlitScalesWithTheSourceFilterMode) {
  Texture2D src(2, 2);
  src.SetPixel(0, 0, Color::Red());
  src.SetPixel(1, 0, Color::Green());
  src.SetPixel(0, 1, Color::Blue());
  src.SetPixel(1, 1, Color::White());

  src.SetFilterMode(FilterMode::Point);
  RenderTexture up(4, 4);
  Graphics::Blit(src, up);
  EXPECT_TRUE(up.IsCreated());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(up.GetPixel(x, y), src.GetPixel(x / 2, y / 2)) << x << "," << y;

  // Bilinear: the single pixel of a 1x1 target samples the centre, the mean of all four.
  src.SetFilterMode(FilterMode::Bilinear);
  RenderTexture one(1, 1);
  Graphics::Blit(src, one);
  const Color c = one.GetPixel(0, 0);
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.g, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);

  // Clamped at the edges: the corner of a larger bilinear blit keeps the corner colour.
  RenderTexture big(8, 8);
  Graphics::Blit(src, big);
  EXPECT_EQ(big.GetPixel(0, 0), Color::Red());
}

TEST(TextureTest, ReadPixelsCopiesAnAreaOfARenderTexture) {
  RenderTexture rt(4, 4);
  rt.Clear(Color::Blue());
  rt.SetPixel(3, 3, Color::Red());
  Texture2D t(2, 2);
  t.ReadPixels(rt, Rect{2, 2, 2, 2}, 0, 0);
  EXPECT_EQ(t.GetPixel(1, 1), Color::Red());
  EXPECT_EQ(t.GetPixel(0, 0), Color::Blue());
  EXPECT_THROW(t.ReadPixels(rt, Rect{3, 3, 2, 2}, 0, 0), std::out_of_range);
  EXPECT_THROW(t.ReadPixels(rt, Rect{0, 0, 2, 2}, 1, 0), std::out_of_range);
}

}  // namespace
}  // namespace engine
