// Tests of images (fill clamping and geometry, aspect), fonts (Cyrillic coverage, metrics),
// text layout, sprites and immediate-mode labels. Depends on engine/ui and the UI test
// support. Main thread only.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GuiLabels.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/CaseNames.h"

namespace engine::ui {
namespace {

// Checks what the UI drawing classes compute, by setting up components and comparing the geometry,
// metrics or text they return. Tests that need a canvas use this fixture or derive from it, while
// the fill clamp and UTF-8 suites run without a world. Fill tests read the triangles of BuildMesh,
// label tests read the glyph boxes of Layout, and font tests compare measurements with sums of
// glyph advances or with a copied font file. Fills need their method set before their origin,
// because the method decides which origins are accepted.
class GraphicTest : public testing::UiTest {
 protected:
  // Each call makes a canvas of its own. The rect sits at the canvas's lower-left corner with its
  // pivot there too, so its local area runs from (0, 0) to `size`. The dereference relies on
  // MakeRect adding an Image by default.
  Image& MakeImage(Vec2 size) {
    Canvas& canvas = MakeCanvas();
    return *MakeRect(canvas.transform(), "Image", {0, 0}, size).gameObject().GetComponent<Image>();
  }
};

// Reads the mesh as a plain triangle list, three vertices to a triangle, and sums half the cross
// product of two edges. An empty mesh gives 0, and overlapping triangles would be counted twice.
float MeshArea(const std::vector<UiVertex>& mesh) {
  float area = 0;
  for (size_t i = 0; i + 2 < mesh.size(); i += 3) {
    const Vec2 a = mesh[i].position, b = mesh[i + 1].position, c = mesh[i + 2].position;
    // The absolute value makes winding irrelevant; without it, triangles wound in opposite
    // directions would cancel out. For (0,0), (200,0), (200,100) the product is 200 * 100 - 200 *
    // 0 = 20000, which gives an area of 10000.
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

struct FillCase {
  float set;
  float expected;
};

// Uses plain TestWithParam because the image stands alone here: clamping needs no canvas, rect or
// game object.
class FillClampTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillClampTest, ClampsToUnitRange) {
  Image image;
  image.SetFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().expected);
}

// NaN needs its own handling in the setter: its comparisons are all false, so a clamp built from
// them alone can let it through. It has to end up as 0, while infinity ends up as 1.
INSTANTIATE_TEST_SUITE_P(Amounts, FillClampTest,
                         ::testing::Values(FillCase{-0.5f, 0}, FillCase{0, 0}, FillCase{0.3f, 0.3f}, FillCase{1, 1},
                                           FillCase{1.5f, 1}, FillCase{std::numeric_limits<float>::infinity(), 1},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Set {}", c.set);
                         }));

struct FillMeshCase {
  Image::FillMethod method;
  int origin;
  float amount;
};

// WithParamInterface adds GetParam to a fixture that is already a gtest Test. TestWithParam would
// bring in a second Test base and make the class ambiguous.
class FillMeshTest : public GraphicTest, public ::testing::WithParamInterface<FillMeshCase> {};

// The drawn area is the fill fraction of the rect, whatever the method and origin (radial
// fills sweep angles of the stretched unit square, so there it holds at multiples of 1/8 turn).
TEST_P(FillMeshTest, CoversTheFilledFraction) {
  const FillMeshCase& c = GetParam();
  Image& image = MakeImage({200, 100});
  image.SetType(Image::Type::Filled);
  // Has to come before the origin: the cases use origins 2 and 3, which the radial method accepts,
  // while the horizontal method rejects 2.
  image.SetFillMethod(c.method);
  image.SetFillOrigin(c.origin);
  image.SetFillAmount(c.amount);
  // The whole rect is 20000 square units, so a fill of 0.125 must cover 2500. In the unit square
  // that is the triangle from the centre to half an edge, 0.5 * 0.5 / 2 = 0.125, and stretching
  // the square scales its area by the same 20000. An amount of 0 passes with an empty or a
  // degenerate mesh.
  EXPECT_NEAR(MeshArea(image.BuildMesh()), 200 * 100 * c.amount, 0.5f);
}

// The straight fills can take a fraction such as 0.6, but radial amounts added here must stay
// multiples of 0.125, or the area no longer equals the fraction. The radial cases include both
// ends, 0 and 1.
INSTANTIATE_TEST_SUITE_P(Methods, FillMeshTest,
                         ::testing::Values(FillMeshCase{Image::FillMethod::Horizontal, 0, 0.25f},
                                           FillMeshCase{Image::FillMethod::Horizontal, 1, 0.6f},
                                           FillMeshCase{Image::FillMethod::Vertical, 1, 0.5f},
                                           FillMeshCase{Image::FillMethod::Radial360, 0, 0.125f},
                                           FillMeshCase{Image::FillMethod::Radial360, 2, 0.5f},
                                           FillMeshCase{Image::FillMethod::Radial360, 3, 0.875f},
                                           FillMeshCase{Image::FillMethod::Radial360, 1, 1.0f},
                                           FillMeshCase{Image::FillMethod::Radial360, 0, 0.0f}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           const char* method = c.method == Image::FillMethod::Horizontal ? "Horizontal"
                                                : c.method == Image::FillMethod::Vertical ? "Vertical"
                                                                                          : "Radial360";
                           // The amount has to be part of the name: Radial360 with origin 0 occurs
                           // twice, and gtest requires distinct names within a suite.
                           return fmt::format("{} origin {} amount {}", method, c.origin, c.amount);
                         }));

TEST_F(GraphicTest, HorizontalFillFromTheRightKeepsTheRightPart) {
  Image& image = MakeImage({200, 100});
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillOrigin(Image::kOriginRight);
  image.SetFillAmount(0.25f);
  for (const UiVertex& v : image.BuildMesh()) {
    // A quarter of 200 is 50, so the kept part starts at x = 200 - 50 = 150.
    EXPECT_GE(v.position.x, 150.0f);
    // Texture coordinates must be cut along with the positions, from 150 / 200 = 0.75. If they
    // still started at 0, the whole picture would be squeezed into the visible strip.
    EXPECT_GE(v.uv.x, 0.75f - 1e-6f);
  }
}

TEST_F(GraphicTest, RadialOriginOutOfRangeIsAnError) {
  Image& image = MakeImage({10, 10});
  // The valid range belongs to the method in force when the origin is set, so the method is
  // switched before each attempt.
  image.SetFillMethod(Image::FillMethod::Horizontal);
  EXPECT_THROW(image.SetFillOrigin(2), std::out_of_range);
  image.SetFillMethod(Image::FillMethod::Radial360);
  EXPECT_NO_THROW(image.SetFillOrigin(3));
}

TEST_F(GraphicTest, PreserveAspectFitsTheSpriteInsideTheRect) {
  Image& image = MakeImage({200, 100});
  image.SetSprite(Sprite::Create(std::make_shared<Texture2D>(64, 64, "square"), Rect{0, 0, 64, 64}));
  image.SetPreserveAspect(true);
  // The scale is the smaller of 200 / 64 and 100 / 64, which turns the 64x64 sprite into 100x100
  // and leaves 100 units of width to spare.
  const Rect r = image.DrawRect();
  EXPECT_EQ(r.Size(), Vec2(100, 100));
  EXPECT_EQ(r.Position(), Vec2(0, 0)) << "a lower-left pivot keeps the fitted area at the left";
  // The pivot does two things here: it moves the local rect to (-100, -50)..(100, 50), and it
  // shares out the spare width. The left edge becomes -100 + 0.5 * 100 = -50.
  image.rectTransform().SetPivot({0.5f, 0.5f});
  EXPECT_EQ(image.DrawRect(), (Rect{-50, -50, 100, 100})) << "a centred pivot centres it";
}

TEST_F(GraphicTest, SpriteRectMustLieInItsTexture) {
  auto texture = std::make_shared<Texture2D>(64, 32, "atlas");
  auto sprite = Sprite::Create(texture, Rect{32, 0, 32, 16});
  // Pixels are divided by the texture size on each axis: 32 / 64 = 0.5 for x and width, 16 / 32 =
  // 0.5 for height.
  EXPECT_EQ(sprite->uvRect(), (Rect{0.5f, 0, 0.5f, 0.5f}));
  // The size alone would fit, but the right edge falls at 40 + 32 = 72, past the texture width of
  // 64.
  EXPECT_THROW((void)Sprite::Create(texture, Rect{40, 0, 32, 16}), std::out_of_range);
  EXPECT_THROW((void)Sprite::Create(nullptr, Rect{0, 0, 1, 1}), std::invalid_argument);
  EXPECT_THROW((void)Sprite::Load("no-such-sprite"), std::runtime_error);
}

TEST_F(GraphicTest, ShippedFontCoversTheCyrillicMenuWords) {
  auto font = Font::Default();
  for (char32_t cp : DecodeUtf8("Настройки Звук Вибрация")) {
    // A space has an advance but no outline, so the bitmap width check below would not hold for
    // it.
    if (cp == U' ') continue;
    EXPECT_TRUE(font->HasCharacter(cp)) << static_cast<uint32_t>(cp);
    EXPECT_GT(font->Glyph(cp, 24).advance, 0.0f) << static_cast<uint32_t>(cp);
    EXPECT_GT(font->Rasterize(cp, 24).width, 0) << static_cast<uint32_t>(cp);
  }
  EXPECT_FALSE(font->HasCharacter(0x10FFFD));  // a private-use code point no font ships
  EXPECT_EQ(Font::Default(), font) << "one shared instance per name";
}

// Every byte of a font file is read: glyphs whose outlines lie near the end of the file come
// out of a copy as they do from the shipped font. What is not a font is an error naming the path.
TEST_F(GraphicTest, FontFilesLoadWholeAndOtherFilesAreErrorsNamingThePath) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    fmt::format("font-load-{}", ::testing::UnitTest::GetInstance()->random_seed());
  // One call makes both the work folder and a directory with a font's extension, a path that
  // exists but cannot be read as a file. A folder left by an earlier run is accepted, and the copy
  // below overwrites the old font.
  std::filesystem::create_directories(dir / "folder.ttf");
  const std::filesystem::path copy = dir / "Copy.ttf";
  std::filesystem::copy_file(std::string(RAILWARDEN_ASSETS_DIR) + "/fonts/DejaVuSans.ttf", copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::ofstream(dir / "empty.ttf").flush();
  // The temporary stream is destroyed at the end of the statement, so the text is in the file
  // before Load opens it.
  std::ofstream(dir / "text.ttf") << "not a font at all";

  const auto font = Font::Load(copy.string());
  EXPECT_EQ(font->name(), "Copy");
  const auto shipped = Font::Default();
  for (char32_t cp : DecodeUtf8("AЖя€")) {
    EXPECT_EQ(font->Rasterize(cp, 32).coverage, shipped->Rasterize(cp, 32).coverage) << static_cast<uint32_t>(cp);
  }
  // Boxes and kerning of the Latin, Greek and Cyrillic blocks reach the tables at the file's end.
  for (char32_t cp = 0x20; cp < 0x500; ++cp) {
    const GlyphMetrics a = font->Glyph(cp, 32);
    const GlyphMetrics b = shipped->Glyph(cp, 32);
    // ASSERT stops at the first difference; the loop covers 1248 code points with five checks
    // each, and a misread table could otherwise flood the log.
    ASSERT_EQ(a.glyphIndex, b.glyphIndex) << static_cast<uint32_t>(cp);
    ASSERT_EQ(a.advance, b.advance) << static_cast<uint32_t>(cp);
    ASSERT_EQ(a.xMax, b.xMax) << static_cast<uint32_t>(cp);
    ASSERT_EQ(a.yMin, b.yMin) << static_cast<uint32_t>(cp);
    ASSERT_EQ(font->Kerning(cp, U'V', 32), shipped->Kerning(cp, U'V', 32)) << static_cast<uint32_t>(cp);
  }
  for (const char* name : {"missing.ttf", "folder.ttf", "empty.ttf", "text.ttf"}) {
    const std::string path = (dir / name).string();
    // A try block is used instead of EXPECT_THROW because the message has to be inspected as well.
    // An exception of another type leaves the test and is reported by gtest as a failure.
    try {
      (void)Font::Load(path);
      ADD_FAILURE() << name << " loaded as a font";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  // The overload with an error code does not throw on a file system error, so a failed clean-up
  // cannot fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

TEST_F(GraphicTest, MeasureAddsAdvancesAndStacksLines) {
  auto font = Font::Default();
  const float size = 20;
  // Kerning belongs to the pair, so a line of two glyphs has two advances and one kerning term.
  const float oneLine =
      font->Glyph(U'Ж', size).advance + font->Kerning(U'Ж', U'A', size) + font->Glyph(U'A', size).advance;
  EXPECT_FLOAT_EQ(font->Measure("ЖA", size).x, oneLine);
  // The width is that of the widest line, not the sum. The second line holds just the first glyph
  // of the line above, so the width stays at oneLine while the height doubles.
  const Vec2 two = font->Measure("ЖA\nЖ", size);
  EXPECT_FLOAT_EQ(two.x, oneLine);
  EXPECT_FLOAT_EQ(two.y, 2 * font->LineHeight(size));
  EXPECT_GT(font->Measure("W", 40).x, font->Measure("W", 20).x);
}

// Malformed input is expected to give one U+FFFD for each rejected byte, not one for the whole
// sequence, and valid text before it is kept: "a" followed by two bad bytes decodes to three code
// points.
struct Utf8Case {
  std::string bytes;
  std::u32string expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) { EXPECT_EQ(DecodeUtf8(GetParam().bytes), GetParam().expected); }

// The three-byte case works out as 0x2 << 12 | 0x02 << 6 | 0x2C = 0x20AC. By the same sum ED A0 80
// would give 0xD800, which UTF-8 does not allow, so its three bytes are replaced one by one.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Test,
    ::testing::Values(Utf8Case{"Az", U"Az"}, Utf8Case{"Звук", U"Звук"}, Utf8Case{"\xE2\x82\xAC", U"\u20AC"},
                      Utf8Case{"\xF0\x9F\x98\x80", U"\U0001F600"}, Utf8Case{"a\xC0\x80", U"a\uFFFD\uFFFD"},  // overlong
                      Utf8Case{"\xD0", U"\uFFFD"},  // truncated
                      Utf8Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Bytes {}", c.bytes); }));  // surrogate

struct AlignCase {
  TextAnchor anchor;
  bool left, right, top, bottom;  // which edges the glyph block hugs
};

class TextAlignTest : public GraphicTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, PlacesTheBlockInTheRect) {
  Canvas& canvas = MakeCanvas();
  GameObject& go = UiObject::Create("Label", &canvas.transform());
  UiObject::Rect(go).SetSizeDelta({400, 200});
  Text& text = go.AddComponent<Text>();
  text.SetText("Звук\nВибрация");
  text.SetFontSize(30);
  text.SetAlignment(GetParam().anchor);
  const std::vector<PlacedGlyph> glyphs = text.Layout();
  // Four letters and eight letters; the line break places no glyph. Stopping here also keeps the
  // bounds below from being taken over an empty list.
  ASSERT_EQ(glyphs.size(), 12u);
  float xMin = 1e9f, xMax = -1e9f, yMin = 1e9f, yMax = -1e9f;
  for (const PlacedGlyph& g : glyphs) {
    xMin = std::min(xMin, g.box.XMin());
    xMax = std::max(xMax, g.box.XMax());
    yMin = std::min(yMin, g.box.YMin());
    yMax = std::max(yMax, g.box.YMax());
  }
  const Rect r = UiObject::Rect(go).rect();
  const float slack = 12;  // side bearings and the space between ascent and glyph tops
  // Comparing two booleans checks both directions: a false entry demands a gap of at least `slack`
  // on that edge. MiddleCenter therefore passes only if the block stands clear of all four edges.
  EXPECT_EQ(xMin - r.XMin() < slack, GetParam().left);
  EXPECT_EQ(r.XMax() - xMax < slack, GetParam().right);
  EXPECT_EQ(r.YMax() - yMax < slack, GetParam().top);
  EXPECT_EQ(yMin - r.YMin() < slack, GetParam().bottom);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, true, false, true, false},
                                           AlignCase{TextAnchor::MiddleCenter, false, false, false, false},
                                           AlignCase{TextAnchor::LowerRight, false, true, false, true}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           // An anchor added to the suite needs a branch here, since two that fall
                           // through to the last name would clash.
                           return c.anchor == TextAnchor::UpperLeft      ? "UpperLeft"
                                  : c.anchor == TextAnchor::MiddleCenter ? "MiddleCenter"
                                  : c.anchor == TextAnchor::LowerRight   ? "LowerRight"
                                                                         : "OtherAnchor";
                         }));

TEST_F(GraphicTest, SpacesEndingALineDoNotMoveItWhenCentredOrRightAligned) {
  Canvas& canvas = MakeCanvas();
  for (TextAnchor anchor : {TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    std::vector<float> lefts;
    // The first text is the reference and the others add one and three spaces. If those counted
    // towards the width, the "L" would shift left by their full width when right-aligned and by
    // half of it when centred.
    for (const char* shown : {"LVL 1\nCOMPLETE", "LVL 1 \nCOMPLETE", "LVL 1   \nCOMPLETE"}) {
      GameObject& go = UiObject::Create("Label", &canvas.transform());
      UiObject::Rect(go).SetSizeDelta({400, 200});
      Text& text = go.AddComponent<Text>();
      text.SetText(shown);
      text.SetFontSize(30);
      text.SetAlignment(anchor);
      const std::vector<PlacedGlyph> glyphs = text.Layout();
      ASSERT_FALSE(glyphs.empty());
      lefts.push_back(glyphs.front().box.XMin());  // the first line's "L"
    }
    EXPECT_FLOAT_EQ(lefts[1], lefts[0]) << "anchor " << static_cast<int>(anchor);
    EXPECT_FLOAT_EQ(lefts[2], lefts[0]) << "anchor " << static_cast<int>(anchor);
  }
}

TEST_F(GraphicTest, FontSizeBelowOneIsAnError) {
  Text text;
  EXPECT_THROW(text.SetFontSize(0), std::out_of_range);
}

TEST_F(GraphicTest, LabelsLastOneFrame) {
  GuiLabels::Label(Rect{10, 10, 200, 20}, "FPS 60", 16, Color::Yellow());
  // Exactly one entry also shows that no label was left over from before, and it guards the index
  // below.
  ASSERT_EQ(GuiLabels::Frame().size(), 1u);
  EXPECT_EQ(GuiLabels::Frame()[0].text, "FPS 60");
  // Stepping a frame empties the list, so a caller has to issue its label again in each frame it
  // should appear.
  Step();
  EXPECT_TRUE(GuiLabels::Frame().empty());
}

}  // namespace
}  // namespace engine::ui
