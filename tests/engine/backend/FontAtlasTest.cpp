// Tests of FontAtlas: glyph pixels land where the region says, repeated requests reuse the
// place, empty glyphs take none, and a full atlas starts over at the next frame.
#include <gtest/gtest.h>

#include "engine/backend/FontAtlas.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

std::shared_ptr<ui::Font> TestFont() {
  return ui::Font::Load(std::string(RAILWARDEN_ASSETS_DIR) + "/fonts/DejaVuSans.ttf");
}

// Sum of the coverage inside a region.
int Ink(const FontAtlas& atlas, const AtlasRegion& r) {
  const float s = static_cast<float>(atlas.Size());
  int sum = 0;
  for (int y = static_cast<int>(r.vTop * s); y < static_cast<int>(r.vBottom * s); ++y)
    for (int x = static_cast<int>(r.u0 * s); x < static_cast<int>(r.u1 * s); ++x)
      sum += atlas.Coverage()[static_cast<size_t>(y) * static_cast<size_t>(atlas.Size()) + static_cast<size_t>(x)];
  return sum;
}

TEST(FontAtlasTest, CyrillicGlyphsAreRasterisedIntoTheirRegions) {
  FontAtlas atlas(256);
  auto font = TestFont();
  for (char32_t cp : {U'П', U'р', U'о', U'в', U'е', U'к', U'а'}) {
    auto region = atlas.Find(font, cp, 32);
    ASSERT_TRUE(region) << static_cast<int>(cp);
    EXPECT_LT(region->u0, region->u1);
    EXPECT_LT(region->vTop, region->vBottom);
    EXPECT_GT(Ink(atlas, *region), 255 * 10) << static_cast<int>(cp);
  }
  EXPECT_EQ(atlas.GlyphCount(), 7u);
}

TEST(FontAtlasTest, ARepeatedGlyphReusesItsPlaceAndSizesAreSeparate) {
  FontAtlas atlas(256);
  auto font = TestFont();
  auto first = atlas.Find(font, U'Ж', 24);
  const uint64_t version = atlas.Version();
  auto again = atlas.Find(font, U'Ж', 24);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->u0, again->u0);
  EXPECT_EQ(first->vTop, again->vTop);
  EXPECT_EQ(atlas.Version(), version);
  auto bigger = atlas.Find(font, U'Ж', 48);
  ASSERT_TRUE(bigger);
  EXPECT_GT(bigger->u1 - bigger->u0, first->u1 - first->u0);
  EXPECT_GT(atlas.Version(), version);
}

TEST(FontAtlasTest, ASpaceHasNoPixelsAndTakesNoRoom) {
  FontAtlas atlas(64);
  EXPECT_FALSE(atlas.Find(TestFont(), U' ', 20));
  EXPECT_FALSE(atlas.Find(nullptr, U'A', 20));
}

TEST(FontAtlasTest, AFullAtlasSkipsGlyphsUntilTheNextFrameStartsOver) {
  FontAtlas atlas(64);
  auto font = TestFont();
  int placed = 0;
  bool ranOut = false;
  for (char32_t cp = U'A'; cp <= U'Z'; ++cp) {
    if (atlas.Find(font, cp, 30)) {
      ++placed;
    } else {
      ranOut = true;
      break;
    }
  }
  ASSERT_TRUE(ranOut);
  EXPECT_GT(placed, 0);
  // Glyphs placed earlier in the frame keep their regions.
  EXPECT_TRUE(atlas.Find(font, U'A', 30));
  atlas.BeginFrame();
  EXPECT_EQ(atlas.GlyphCount(), 0u);
  EXPECT_TRUE(atlas.Find(font, U'Z', 30));
}

}  // namespace
}  // namespace engine
