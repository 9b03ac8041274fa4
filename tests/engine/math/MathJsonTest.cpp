// Tests for the JSON forms of the math types: exact round trips, the documented text forms,
// optional members, and the errors for bad colour text and wrong shapes.
// Depends on engine/math/MathJson.h. Runs on the test thread.
#include "engine/math/MathJson.h"
#include "tests/support/CaseNames.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

using nlohmann::json;

// Sends a value through JSON text and back, not just through a json object, so number printing and
// parsing are tested along with the converters. The tests below pin the written text first, then
// exact round trips, then what the readers reject, and last the curve form, which combines
// optional members, sorting and infinite tangents.
template <class T>
T RoundTrip(const T& value) {
  return json::parse(json(value).dump()).get<T>();
}

TEST(MathJson, VectorsAndQuaternionsAreArraysInStorageOrder) {
  EXPECT_EQ(json(Vec2(1.5f, -2)).dump(), "[1.5,-2.0]");
  // Widening 0.1f straight to the double that json stores would print 0.10000000149011612, so the
  // short text shows that the writer picks the double for the float's shortest decimal form.
  EXPECT_EQ(json(Vec3(0.1f, 0.2f, 0.3f)).dump(), "[0.1,0.2,0.3]");
  EXPECT_EQ(json(Vec4(1, 2, 3, 4)).dump(), "[1.0,2.0,3.0,4.0]");
  // glm's constructor is (w, x, y, z); the JSON is [x, y, z, w].
  EXPECT_EQ(json(Quat(0.5f, 0.1f, 0.2f, 0.3f)).dump(), "[0.1,0.2,0.3,0.5]");
  const Quat q = json::parse("[0.1,0.2,0.3,0.5]").get<Quat>();
  EXPECT_EQ(q.x, 0.1f);
  EXPECT_EQ(q.w, 0.5f);
}

TEST(MathJson, RoundTripsAreExact) {
  // Values that a fixed number of decimals would damage: a third, very small and very large
  // magnitudes, and floats that need many digits.
  const Vec2 v2(1.0f / 3.0f, -7e-8f);
  const Vec3 v3(123456.789f, -0.000123f, 3.14159274f);
  const Vec4 v4(1e-30f, 1e30f, -0.0f, 0.7f);
  const Quat q(0.70710677f, 0, 0.70710677f, 0);
  EXPECT_EQ(RoundTrip(v2), v2);
  EXPECT_EQ(RoundTrip(v3), v3);
  EXPECT_EQ(RoundTrip(v4), v4);
  const Quat back = RoundTrip(q);
  EXPECT_EQ(back.x, q.x);
  EXPECT_EQ(back.y, q.y);
  EXPECT_EQ(back.z, q.z);
  EXPECT_EQ(back.w, q.w);
  const Color c{0.1f, 0.2f, 1.0f / 3.0f, 0.4f};
  // Channels are compared as floats because Color's == accepts small differences and would hide a
  // loss of precision.
  const Color cb = RoundTrip(c);
  EXPECT_EQ(cb.r, c.r);
  EXPECT_EQ(cb.b, c.b);
  EXPECT_EQ(cb.a, c.a);
}

TEST(MathJson, ColourIsWrittenAsAnObjectAndReadFromTextOrObject) {
  // Members appear in alphabetical order, a, b, g, r, because json keeps object keys sorted.
  EXPECT_EQ(json(Color{1, 0.5f, 0, 0.25f}).dump(), R"({"a":0.25,"b":0.0,"g":0.5,"r":1.0})");
  const Color fromText = json("#FF000080").get<Color>();
  EXPECT_EQ(fromText, (Color{1, 0, 0, 128 / 255.0f}));
  // Only alpha may be left out, and it then becomes 1.
  const Color opaque = json::parse(R"({"r":0.2,"g":0.4,"b":0.6})").get<Color>();
  EXPECT_EQ(opaque.r, 0.2f);
  EXPECT_EQ(opaque.a, 1.0f);
}

// Color::FromHex throws std::invalid_argument, which is not a json::exception, so the reader has
// to turn it into one and keep the #RRGGBB hint in the message.
TEST(MathJson, BadColourTextSaysWhatToWrite) {
  try {
    (void)json("#12345").get<Color>();
    FAIL() << "accepted a five-digit colour";
  } catch (const json::exception& e) {
    EXPECT_NE(std::string(e.what()).find("#RRGGBB"), std::string::npos) << e.what();
  }
}

class MathJsonRejects : public testing::TestWithParam<const char*> {};

TEST_P(MathJsonRejects, WrongShapesAndUnknownMembers) {
  // Parsing stays outside EXPECT_THROW, so the expected exception can only come from the
  // conversion to Vec3 and not from malformed text.
  const json value = json::parse(GetParam());
  EXPECT_THROW((void)value.get<Vec3>(), json::exception) << GetParam();
}

// 1e39 is a valid double but exceeds the largest float, about 3.4e38, so the reader has to check
// the range before narrowing. The quoted "2" shows that strings are not converted to numbers.
INSTANTIATE_TEST_SUITE_P(Math, MathJsonRejects,
                         testing::Values("[1,2]", "[1,2,3,4]", "[1,\"2\",3]", "{\"x\":1,\"y\":2,\"z\":3}", "3",
                                         "[1,2,1e39]", "null"),
                         ::railwarden::testing::NameCasesBy([](const char* json) { return std::string(json); }));

TEST(MathJson, ColourAndCurveObjectsAreStrict) {
  // r, g and b are all valid here, so the unknown name "alpha" is what causes the rejection.
  EXPECT_THROW((void)json::parse(R"({"r":1,"g":1,"b":1,"alpha":1})").get<Color>(), json::exception);
  EXPECT_THROW((void)json::parse(R"({"r":1,"g":1})").get<Color>(), json::exception);
  EXPECT_THROW((void)json::parse(R"({"r":"1","g":1,"b":1})").get<Color>(), json::exception);
  EXPECT_THROW((void)json::parse("[1,1,1]").get<Color>(), json::exception);
  // A key needs its value as well as its time; only the tangents are optional.
  EXPECT_THROW((void)json::parse(R"({"keys":[{"time":0}]})").get<AnimationCurve>(), json::exception);
  EXPECT_THROW((void)json::parse(R"({"keys":[{"time":0,"value":1,"tangent":2}]})").get<AnimationCurve>(),
               json::exception);
  // An object without "keys" is accepted as an empty curve, as the next test shows, so this one
  // fails for its unknown member "key".
  EXPECT_THROW((void)json::parse(R"({"key":[]})").get<AnimationCurve>(), json::exception);
  EXPECT_THROW((void)json::parse(R"({"keys":{}})").get<AnimationCurve>(), json::exception);
}

TEST(MathJson, CurveReadsOptionalTangentsAndSortsKeys) {
  // The keys are given out of order. The 1.5 tangent belongs to the key at time 2 and has to move
  // with it to index 1.
  const auto curve =
      json::parse(R"({"keys":[{"time":2,"value":4,"inTangent":1.5},{"time":0,"value":1}]})").get<AnimationCurve>();
  ASSERT_EQ(curve.Length(), 2);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Keys()[0].inTangent, 0.0f);
  EXPECT_EQ(curve.Keys()[0].outTangent, 0.0f);
  EXPECT_EQ(curve.Keys()[1].inTangent, 1.5f);
  EXPECT_EQ(curve.Keys()[1].outTangent, 0.0f);
  EXPECT_EQ(json::parse("{}").get<AnimationCurve>().Length(), 0);
}

TEST(MathJson, CurveRoundTripKeepsEveryKeyIncludingStepTangents) {
  const float inf = std::numeric_limits<float>::infinity();
  // JSON has no literal for infinity, and json would dump an infinite number as null, so step
  // tangents are written as strings and read back from them.
  const AnimationCurve curve({{0, 1, 0, inf}, {0.5f, 2.25f, -inf, 0.1f}, {1.75f, -3, 0.3f, 0.7f}});
  const json written = curve;
  EXPECT_EQ(written["keys"][0]["outTangent"], "Infinity");
  EXPECT_EQ(written["keys"][1]["inTangent"], "-Infinity");
  const AnimationCurve back = RoundTrip(curve);
  // Stops the test on a wrong count, before the loop indexes both key lists.
  ASSERT_EQ(back.Length(), curve.Length());
  for (int i = 0; i < curve.Length(); ++i) {
    EXPECT_EQ(back.Keys()[i].time, curve.Keys()[i].time);
    EXPECT_EQ(back.Keys()[i].value, curve.Keys()[i].value);
    EXPECT_EQ(back.Keys()[i].inTangent, curve.Keys()[i].inTangent);
    EXPECT_EQ(back.Keys()[i].outTangent, curve.Keys()[i].outTangent);
  }
  // The first segment runs from time 0 to 0.5 with infinite tangents, so halfway through it still
  // holds the first key's value, 1, which shows that the step survives the round trip.
  EXPECT_EQ(back.Evaluate(0.25f), 1.0f);
}

}  // namespace
}  // namespace engine
