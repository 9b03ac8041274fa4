// Tests of the JSON record helpers: member order, enums, nesting, defaults and the errors of
// strict reading. Depends on engine/core/Json.h only; single-threaded.
#include "engine/core/Json.h"

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Sample records are described to the JSON helpers by Fields specialisations, then written, parsed
// back and compared both as text and as values. The specialisations belong to a template in
// namespace engine, so the unnamed namespace is closed before them and reopened for the tests.
// They must come before the first ToJson or FromJson on their type. Failure tests look for
// fragments of the JsonError message, so its wording may change as long as it still names the
// record, the member and the cause.
enum class TurretType { Gun = 0, Rocket = 1, Laser = 2 };

struct TurretSaveData {
  int Level = 0;
  TurretType Type = TurretType::Gun;
  int Position = 0;
};

// Mixes text, nested records, an optional, both floating types, a bool and a list of strings.
// Several initialisers are neither zero nor empty, so a test can tell a kept initialiser from a
// zeroed member.
struct CarSaveData {
  std::string Name = "wagon";
  std::vector<TurretSaveData> Turrets;
  // Empty is written as null, and a missing member leaves it empty.
  std::optional<int> Paint;
  float Speed = 1.5f;
  double Distance = 0.0;
  bool Locked = true;
  std::vector<std::string> Tags;
};

// A foreign member type that brings its own nlohmann overloads (as engine/math will for glm).
struct Grid {
  int w = 0, h = 0;
};
// These overloads share Grid's namespace, which is how nlohmann finds them by argument-dependent
// lookup.
void to_json(nlohmann::json& j, const Grid& g) { j = nlohmann::json::array({g.w, g.h}); }
void from_json(const nlohmann::json& j, Grid& g) {
  g.w = j.at(0).get<int>();
  // Checked access makes a short array such as [4] throw here, where the unchecked operator would
  // be undefined on a const value.
  g.h = j.at(1).get<int>();
}

struct Level {
  Grid Size;
  int Waves = 3;
};

}  // namespace

template <>
struct engine::Fields<TurretSaveData> {
  // This is the name that error messages give for the record.
  static constexpr std::string_view Name = "TurretSaveData";
  // The order of this tuple is the order of the written members, so moving an entry changes the
  // text. The JSON name is given separately from the member pointer, so renaming a member need not
  // change saved data.
  static constexpr auto List =
      std::make_tuple(engine::Field("Level", &TurretSaveData::Level), engine::Field("Type", &TurretSaveData::Type),
                      engine::Field("Position", &TurretSaveData::Position));
};

template <>
struct engine::Fields<CarSaveData> {
  static constexpr std::string_view Name = "CarSaveData";
  static constexpr auto List =
      std::make_tuple(engine::Field("Name", &CarSaveData::Name), engine::Field("Turrets", &CarSaveData::Turrets),
                      engine::Field("Paint", &CarSaveData::Paint), engine::Field("Speed", &CarSaveData::Speed),
                      engine::Field("Distance", &CarSaveData::Distance), engine::Field("Locked", &CarSaveData::Locked),
                      engine::Field("Tags", &CarSaveData::Tags));
};

template <>
struct engine::Fields<Level> {
  static constexpr std::string_view Name = "Level";
  static constexpr auto List =
      std::make_tuple(engine::Field("Size", &Level::Size), engine::Field("Waves", &Level::Waves));
};

namespace {

using engine::FromJson;
using engine::JsonError;
using engine::ToJson;
using ::testing::AllOf;
using ::testing::HasSubstr;

TEST(JsonTest, WritesCompactTextInDeclarationOrderWithEnumsAsIntegers) {
  // Declaration order is not alphabetical here, so a sorting object would fail.
  EXPECT_EQ(ToJson(TurretSaveData{.Level = 1, .Type = TurretType::Rocket, .Position = 2}),
            R"({"Level":1,"Type":1,"Position":2})");
  CarSaveData car;
  car.Turrets = {{.Level = 4, .Type = TurretType::Laser, .Position = 0}};
  // Widened to double, 0.1f would print as 0.10000000149 and more digits, so this value shows that
  // floats are written at float precision.
  car.Speed = 0.1f;
  EXPECT_EQ(ToJson(car), R"({"Name":"wagon","Turrets":[{"Level":4,"Type":2,"Position":0}],"Paint":null,"Speed":0.1,)"
                         R"("Distance":0.0,"Locked":true,"Tags":[]})");
}

TEST(JsonTest, RoundTripsARecordWithEveryKindOfMember) {
  CarSaveData car;
  car.Name = "caboose \"red\" \\ \xD0\x96";  // quotes, backslash and UTF-8 survive
  car.Turrets = {{.Level = 3, .Type = TurretType::Rocket, .Position = 1},
                 {.Level = 7, .Type = TurretType::Laser, .Position = 5},
                 {.Level = 0, .Type = TurretType::Gun, .Position = -2}};
  car.Paint = 12;
  car.Speed = 3.25f;
  // Has more digits than a float can hold, so passing through float would break the exact
  // comparison below.
  car.Distance = 1234.5678901234;
  car.Locked = false;
  car.Tags = {"a", "", "c"};

  auto back = FromJson<CarSaveData>(ToJson(car));
  EXPECT_EQ(back.Name, car.Name);
  // Stops the test on a wrong size, before the loop indexes past the end.
  ASSERT_EQ(back.Turrets.size(), 3u);
  for (size_t i = 0; i < car.Turrets.size(); ++i) {
    EXPECT_EQ(back.Turrets[i].Level, car.Turrets[i].Level) << i;
    EXPECT_EQ(back.Turrets[i].Type, car.Turrets[i].Type) << i;
    EXPECT_EQ(back.Turrets[i].Position, car.Turrets[i].Position) << i;
  }
  EXPECT_EQ(back.Paint, std::optional<int>(12));
  EXPECT_EQ(back.Speed, 3.25f);
  EXPECT_EQ(back.Distance, car.Distance);
  EXPECT_FALSE(back.Locked);
  EXPECT_EQ(back.Tags, car.Tags);
}

// A list can be the root of the text without a Fields entry of its own; its element type's entry
// is enough.
TEST(JsonTest, RoundTripsATopLevelListOfRecords) {
  std::vector<TurretSaveData> turrets = {{.Level = 1, .Type = TurretType::Laser, .Position = 0},
                                         {.Level = 2, .Type = TurretType::Gun, .Position = 3}};
  std::string text = ToJson(turrets);
  EXPECT_EQ(text, R"([{"Level":1,"Type":2,"Position":0},{"Level":2,"Type":0,"Position":3}])");
  auto back = FromJson<std::vector<TurretSaveData>>(text);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Type, TurretType::Laser);
  EXPECT_EQ(back[1].Position, 3);
}

TEST(JsonTest, MissingMembersKeepTheirInitialisers) {
  // The turret inside the list omits members too, so the rule is checked for nested records as
  // well as for the outer one.
  auto car = FromJson<CarSaveData>(R"({"Turrets":[{"Position":4}],"Locked":false})");
  EXPECT_EQ(car.Name, "wagon");
  EXPECT_EQ(car.Speed, 1.5f);
  EXPECT_FALSE(car.Paint.has_value());
  EXPECT_FALSE(car.Locked);
  ASSERT_EQ(car.Turrets.size(), 1u);
  EXPECT_EQ(car.Turrets[0].Position, 4);
  EXPECT_EQ(car.Turrets[0].Level, 0);
  EXPECT_EQ(car.Turrets[0].Type, TurretType::Gun);
}

// Unlike FromJson, which starts from a fresh record, this keeps the values the target already has:
// Level stays 9 and does not return to its initialiser 0.
TEST(JsonTest, FromJsonIntoOverwritesOnlyThePresentMembers) {
  TurretSaveData turret{.Level = 9, .Type = TurretType::Laser, .Position = 9};
  engine::FromJsonInto(nlohmann::json::parse(R"({"Position":1})"), turret);
  EXPECT_EQ(turret.Level, 9);
  EXPECT_EQ(turret.Type, TurretType::Laser);
  EXPECT_EQ(turret.Position, 1);
}

TEST(JsonTest, RejectsBadInputWithAMessageNamingTheMemberAndType) {
  struct Case {
    const char* text;
    std::vector<std::string> mentions;
  };
  // Narrowing must not pass silently: 1.5 would become 1, and 4294967296, which is 2 to the power
  // 32, would wrap to 0 in a 32-bit int. 1e999 is too large even for a double, so it is reported
  // as malformed text and not as a member out of range.
  const Case cases[] = {
      {R"({"Level":1,"Colour":3})", {"TurretSaveData", "\"Colour\""}},
      {R"({"Level":"high"})", {"TurretSaveData", "\"Level\"", "string"}},
      {R"({"Level":1.5})", {"TurretSaveData", "\"Level\"", "integer"}},
      {R"({"Type":true})", {"TurretSaveData", "\"Type\""}},
      {R"({"Level":4294967296})", {"TurretSaveData", "\"Level\"", "range"}},
      {R"([1,2])", {"TurretSaveData", "object"}},
      {R"({"Level":1,)", {"malformed", "TurretSaveData"}},
      {R"({"Level":1e999})", {"malformed", "TurretSaveData", "1e999"}},
      {"", {"malformed"}},
  };
  for (const Case& c : cases) {
    try {
      (void)FromJson<TurretSaveData>(c.text);
      // Records the failure without ending the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const JsonError& e) {
      for (const std::string& mention : c.mentions) EXPECT_THAT(e.what(), HasSubstr(mention)) << c.text;
    }
  }
}

TEST(JsonTest, NestedErrorsGiveThePathAndTheInnermostRecord) {
  struct Case {
    const char* text;
    std::vector<std::string> mentions;
  };
  // The path counts from zero, so the second turret is Turrets[1]. The record named is the one
  // that holds the bad member: TurretSaveData for a bad Level, but CarSaveData when Turrets itself
  // is not an array. 1e300 fits a double and so parses, then fails the range check for a float.
  const Case cases[] = {
      {R"({"Turrets":[{"Level":1},{"Level":"x"}]})", {"TurretSaveData", "Turrets[1].Level"}},
      {R"({"Turrets":[{"Level":1},{"Spin":1}]})", {"TurretSaveData", "\"Spin\"", "Turrets[1].Spin"}},
      {R"({"Turrets":{"Level":1}})", {"CarSaveData", "\"Turrets\"", "array"}},
      {R"({"Tags":["a",2]})", {"CarSaveData", "Tags[1]", "string"}},
      {R"({"Paint":"blue"})", {"CarSaveData", "\"Paint\""}},
      {R"({"Locked":1})", {"CarSaveData", "\"Locked\""}},
      {R"({"Speed":1e300})", {"CarSaveData", "\"Speed\"", "range"}},
  };
  for (const Case& c : cases) {
    try {
      (void)FromJson<CarSaveData>(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const JsonError& e) {
      for (const std::string& mention : c.mentions) EXPECT_THAT(e.what(), HasSubstr(mention)) << c.text;
    }
  }
}

TEST(JsonTest, FloatsWriteTheirShortestTextAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;  // nullptr: only the round trip is checked
  };
  // Covers both ends of the float range and values that have no short decimal form. 16777217 is 2
  // to the power 24 plus 1, which a float can't hold, so the value tested is really the rounded
  // 16777216.
  const Case cases[] = {
      {0.1f, "0.1"},
      {1.5f, "1.5"},
      {-2.0f, "-2.0"},
      {100000.0f, "100000.0"},
      {3.4028235e38f, "3.4028235e+38"},
      {1e-45f, nullptr},  // smallest subnormal
      {0.3f, "0.3"},
      {16777217.0f, nullptr},
      {1.0f / 3.0f, nullptr},
  };
  for (const Case& c : cases) {
    CarSaveData car;
    car.Speed = c.value;
    std::string text = ToJson(car);
    if (c.text != nullptr) {
      // The trailing comma fixes where the number ends; without it, "0.1" would also match
      // 0.10000000149.
      EXPECT_THAT(text, HasSubstr(std::string("\"Speed\":") + c.text + ",")) << text;
    }
    float back = FromJson<CarSaveData>(text).Speed;
    // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text;
  }
  // Integer text is a valid float; a number past the float range is not.
  EXPECT_EQ(FromJson<CarSaveData>(R"({"Speed":2})").Speed, 2.0f);
  // This is just past the largest float, 3.4028235e38, but an ordinary double, so the refusal
  // comes from the float range check and not from the parser.
  EXPECT_THROW((void)FromJson<CarSaveData>(R"({"Speed":3.4028236e38})"), JsonError);
}

// JSON has no text for NaN or infinity and nlohmann writes them as null, which would lose the
// value without notice.
TEST(JsonTest, NonFiniteNumbersAreRefusedRatherThanWrittenAsNull) {
  CarSaveData car;
  car.Speed = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THAT([&] { (void)ToJson(car); }, ::testing::ThrowsMessage<JsonError>(HasSubstr("\"Speed\"")));
  // Speed is made finite again so that the next error can come only from Distance.
  car.Speed = 1.0f;
  car.Distance = std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)ToJson(car), JsonError);
}

TEST(JsonTest, ForeignTypesUseTheirOwnNlohmannOverloads) {
  Level level{.Size = {.w = 4, .h = 7}, .Waves = 2};
  std::string text = ToJson(level);
  EXPECT_EQ(text, R"({"Size":[4,7],"Waves":2})");
  auto back = FromJson<Level>(text);
  EXPECT_EQ(back.Size.w, 4);
  EXPECT_EQ(back.Size.h, 7);
  // The missing second element makes Grid's own from_json throw a library exception, which must
  // arrive as a JsonError naming the record and member around it.
  EXPECT_THAT([] { (void)FromJson<Level>(R"({"Size":[4]})"); },
              ::testing::ThrowsMessage<JsonError>(AllOf(HasSubstr("Level"), HasSubstr("\"Size\""))));
}

}  // namespace
