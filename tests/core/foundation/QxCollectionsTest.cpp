// Tests of dictionary merging, early-exit iteration, the two-level dictionary, the stored
// dictionary and enumeration parsing.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/foundation/QxCollectHelper.h"
#include "core/foundation/QxMultiKeyDictionary.h"
#include "core/foundation/QxSerializedDictionary.h"
#include "core/foundation/VornEnumUtil.h"
#include "engine/core/Log.h"
#include "tests/support/CaseNames.h"

namespace vorn {
namespace {

using Dict = std::map<std::string, int>;

// Pins down the edge cases of the collection helpers and the enumeration parser: what happens to
// present keys, when iteration stops, what a failure leaves behind. The stored dictionary keeps
// its live entries apart from two parallel lists, which are filled before writing and read back
// afterwards. The parser works from member lists that are specialised here for two test
// enumerations, one of plain states and one whose values combine as bits.
TEST(QxCollectHelperTest, MergingModesTreatPresentKeysDifferently) {
  const Dict add{{"b", 20}, {"c", 30}};

  Dict newOnly{{"a", 1}, {"b", 2}};
  // The present key b keeps its 2 and only c is added.
  QxCollectHelper::AddRangeNewOnly(newOnly, add);
  EXPECT_EQ(newOnly, (Dict{{"a", 1}, {"b", 2}, {"c", 30}}));

  Dict overriding{{"a", 1}, {"b", 2}};
  // Here the incoming value wins, so b changes from 2 to 20.
  QxCollectHelper::AddRangeOverride(overriding, add);
  EXPECT_EQ(overriding, (Dict{{"a", 1}, {"b", 20}, {"c", 30}}));

  // Starts without b because AddRange refuses keys that are already present, so the two sides may
  // not overlap.
  Dict strict{{"a", 1}};
  QxCollectHelper::AddRange(strict, add);
  EXPECT_EQ(strict, (Dict{{"a", 1}, {"b", 20}, {"c", 30}}));
}

TEST(QxCollectHelperTest, AddRangeStopsAtTheFirstDuplicateAndKeepsWhatWasMerged) {
  Dict dic{{"b", 2}};
  const Dict add{{"a", 10}, {"b", 20}, {"c", 30}};  // visited in key order: a, b, c
  // Nothing is rolled back: a is already merged when b throws, b keeps its old 2 and c is never
  // reached. A caller that catches the exception holds a partly merged dictionary.
  EXPECT_THROW(QxCollectHelper::AddRange(dic, add), std::invalid_argument);
  EXPECT_EQ(dic, (Dict{{"a", 10}, {"b", 2}}));
}

// Despite the plural, one present key is enough. Both orders are tried so that the answer cannot
// depend on the first or last key alone, and an empty list gives false because no key in it is
// present.
TEST(QxCollectHelperTest, ContainsKeysIsTrueWhenAnyOneKeyIsPresent) {
  const std::unordered_map<std::string, int> dic{{"b", 1}};
  EXPECT_TRUE(QxCollectHelper::ContainsKeys(dic, std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(QxCollectHelper::ContainsKeys(dic, std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(QxCollectHelper::ContainsKeys(dic, std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(QxCollectHelper::ContainsKeys(dic, std::vector<std::string>{}));
}

TEST(QxCollectHelperTest, ForEachOrBreakStopsAfterTheFirstTrue) {
  std::vector<int> visited;
  // Returning true means stop. The element that returns it has still been visited, so 2 is
  // recorded while 3 and 4 are not.
  QxCollectHelper::ForEachOrBreak(std::vector<int>{1, 2, 3, 4}, [&](int v) {
    visited.push_back(v);
    return v == 2;
  });
  EXPECT_EQ(visited, (std::vector<int>{1, 2}));
}

TEST(QxCollectHelperTest, ForEachLetsAnExceptionThroughAfterTheEarlierCalls) {
  std::vector<int> visited;
  EXPECT_THROW(QxCollectHelper::ForEach(std::vector<int>{1, 2, 3},
                                        [&](int v) {
                                          // Throws before recording, so only 1 is left in the
                                          // list, and 3 is never visited.
                                          if (v == 2) throw std::runtime_error("stop");
                                          visited.push_back(v);
                                        }),
               std::runtime_error);
  EXPECT_EQ(visited, (std::vector<int>{1}));
}

// Indexing with an unknown outer key inserts an empty inner dictionary and raises Count, even when
// the caller only meant to read. Use ContainsKey to ask without changing anything.
TEST(QxMultiKeyDictionaryTest, ReadingAddsAnInnerDictionaryButContainsKeyNever) {
  QxMultiKeyDictionary<std::string, int, float> dic;
  EXPECT_FALSE(dic.ContainsKey("k2", 7));
  EXPECT_EQ(dic.Count(), 0u);
  EXPECT_TRUE(dic["k"].empty());
  EXPECT_EQ(dic.Count(), 1u);
  dic["k"][7] = 1.5f;
  EXPECT_TRUE(dic.ContainsKey("k", 7));
  EXPECT_FALSE(dic.ContainsKey("k", 8));
  EXPECT_EQ(dic["k"].at(7), 1.5f);
}

class StringIntDictionary : public QxSerializedDictionary<std::string, int> {};

TEST(QxSerializedDictionaryTest, ReadBackPairsOnlyWhereBothListsHaveAnEntry) {
  StringIntDictionary dic;
  // A leftover entry that must be gone afterwards: reading back replaces the contents instead of
  // merging into them.
  dic["stale"] = 9;
  dic.keyData = {"a", "b", "c"};
  // Keys and values are paired by position up to the shorter list, so the third key, c, has no
  // value and is dropped.
  dic.valueData = {1, 2};
  dic.OnAfterDeserialize();
  EXPECT_EQ(dic.Entries(), (Dict{{"a", 1}, {"b", 2}}));
}

TEST(QxSerializedDictionaryTest, RepeatedStoredKeyKeepsItsLastValue) {
  StringIntDictionary dic;
  dic.keyData = {"a", "a"};
  dic.valueData = {1, 2};
  // Pairs are applied in order, so a becomes 1 and then 2, leaving one entry and no error.
  dic.OnAfterDeserialize();
  ASSERT_EQ(dic.size(), 1u);
  EXPECT_EQ(dic.at("a"), 2);
}

TEST(QxSerializedDictionaryTest, WritingFillsBothListsAndJsonRoundTrips) {
  StringIntDictionary dic;
  // Must not survive: writing rebuilds both lists from the live entries, in key order here.
  dic.keyData = {"old"};
  dic["x"] = 1;
  dic["y"] = 2;
  dic.OnBeforeSerialize();
  EXPECT_EQ(dic.keyData, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(dic.valueData, (std::vector<int>{1, 2}));

  const nlohmann::json stored = dic;
  EXPECT_EQ(stored.dump(), R"({"keyData":["x","y"],"valueData":[1,2]})");
  // Nobody calls OnAfterDeserialize here, so the JSON conversion itself has to rebuild the
  // entries. Of three keys and two values, p and q remain.
  const auto back = nlohmann::json::parse(R"({"keyData":["p","q","r"],"valueData":[5,6]})").get<StringIntDictionary>();
  EXPECT_EQ(back.size(), 2u);
  EXPECT_EQ(back.at("q"), 6);
}

// ---- enumerations ----

enum class FlowState { Lobby = 0, Game = 1, BossFait = 2, LevelFail = 3, LevelComplete = 4 };
// Powers of two let members combine into one value, so Left with Top is 1 + 4 = 5, which no member
// names.
enum class Sides : int { None = 0, Left = 1, Right = 2, Top = 4 };

}  // namespace

// A specialisation must sit in a namespace enclosing the primary template, so the unnamed
// namespace is closed before it and reopened afterwards.
template <>
struct EnumMembers<FlowState> {
  static constexpr std::array List{std::pair{std::string_view("Lobby"), FlowState::Lobby},
                                   std::pair{std::string_view("Game"), FlowState::Game},
                                   std::pair{std::string_view("BossFait"), FlowState::BossFait},
                                   std::pair{std::string_view("LevelFail"), FlowState::LevelFail},
                                   std::pair{std::string_view("LevelComplete"), FlowState::LevelComplete}};
};

template <>
struct EnumMembers<Sides> {
  static constexpr std::array List{
      std::pair{std::string_view("None"), Sides::None}, std::pair{std::string_view("Left"), Sides::Left},
      std::pair{std::string_view("Right"), Sides::Right}, std::pair{std::string_view("Top"), Sides::Top}};
};

namespace {

// When ok is false the value is not used, because a failed parse is always expected to give 0.
struct EnumCase {
  const char* text;
  bool ok;
  int value;
};

class VornEnumUtilTest : public ::testing::TestWithParam<EnumCase> {};

TEST_P(VornEnumUtilTest, ParsesNamesListsAndNumbersIgnoringCase) {
  const EnumCase& c = GetParam();
  // Starts at a non-zero member so that a failed parse shows: the result must be overwritten with
  // 0, not left as it was.
  Sides result = Sides::Top;
  EXPECT_EQ(VornEnumUtil::TryParseEnum(c.text, result), c.ok) << c.text;
  EXPECT_EQ(static_cast<int>(result), c.ok ? c.value : 0) << c.text;
  EXPECT_EQ(VornEnumUtil::CanBeParsedToEnum<Sides>(c.text), c.ok) << c.text;
}

// Names in a list are combined bitwise: "left,right,top" is 1 | 2 | 4 = 7. One bad or empty entry
// fails the whole text, as "Left,Bottom" and "Left,,Top" show. Numbers may carry a sign but no
// trailing letters, and 99999999999 fails because it exceeds the int range.
INSTANTIATE_TEST_SUITE_P(Table, VornEnumUtilTest,
                         ::testing::Values(EnumCase{"left", true, 1}, EnumCase{"RIGHT", true, 2},
                                           EnumCase{"  Top ", true, 4}, EnumCase{"Left, Top", true, 5},
                                           EnumCase{"left,right,top", true, 7}, EnumCase{"2", true, 2},
                                           EnumCase{"+4", true, 4}, EnumCase{"-1", true, -1},
                                           EnumCase{"99", true, 99},  // a number need not name a member
                                           EnumCase{"Bottom", false, 0}, EnumCase{"", false, 0},
                                           EnumCase{"   ", false, 0}, EnumCase{"Left,,Top", false, 0},
                                           EnumCase{"Left,Bottom", false, 0}, EnumCase{"4x", false, 0},
                                           EnumCase{"99999999999", false, 0}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           const std::string_view text = c.text;
                           // The empty text has to be handled first: find_first_not_of returns
                           // npos for it as well, so both blank cases would otherwise get the name
                           // "Spaces", and test names must be unique.
                           if (text.empty()) return std::string("Empty");
                           if (text.find_first_not_of(' ') == std::string_view::npos) return std::string("Spaces");
                           return "Text " + std::string(text);
                         }));

TEST(VornEnumUtilParseTest, KnownNameParsesWithoutWarning) {
  engine::ScopedLogCapture log;
  // Lobby is 0, the same value a failed parse gives, so only the missing warning proves that this
  // name was recognised.
  EXPECT_EQ(VornEnumUtil::ParseEnum<FlowState>("lobby"), FlowState::Lobby);
  EXPECT_EQ(VornEnumUtil::ParseEnum<FlowState>("bossfait"), FlowState::BossFait);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
}

TEST(VornEnumUtilParseTest, UnknownNameGivesZeroAndOneWarning) {
  engine::ScopedLogCapture log;
  // The fallback 0 is a real member here, so the returned value alone does not reveal the failure;
  // the warning, which quotes the text, does.
  EXPECT_EQ(VornEnumUtil::ParseEnum<FlowState>("Shop"), FlowState::Lobby);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Enum Parsing failed: "));
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Shop"));
}

TEST(VornEnumUtilParseTest, TryParseFailsQuietly) {
  engine::ScopedLogCapture log;
  // Set to Game so that the change to 0, Lobby, is visible even though the parse fails.
  FlowState state = FlowState::Game;
  EXPECT_FALSE(VornEnumUtil::TryParseEnum("Shop", state));
  EXPECT_EQ(state, FlowState::Lobby);
  EXPECT_EQ(log->entries.size(), 0u);
}

// Even a text that is a valid number is refused for a plain int, and the output is still reset,
// here from 5 to 0.
TEST(VornEnumUtilParseTest, NonEnumerationTypeNeverParses) {
  int value = 5;
  EXPECT_FALSE(VornEnumUtil::TryParseEnum("3", value));
  EXPECT_EQ(value, 0);
}

}  // namespace
}  // namespace vorn
