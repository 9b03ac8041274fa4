// Tests of the saved turret records: the exact JSON text of "JV_TurretsData", its round trip
// into new records, and the texts that must be refused so the caller can fall back.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/combat/TurretSaveData.h"

namespace game {
namespace {

// Builds turret records by hand, writes them with ToJson and reads texts with FromJson, comparing
// whole strings so that member order and spacing count too. The lists hold shared pointers, so the
// round trip must give equal values in different objects. Bad input falls into two parameterized
// suites: a text without a usable list must throw, while a text with a damaged record or a foreign
// member must still yield the rest and report the trouble through ReadNotes.
std::shared_ptr<TurretData> Record(TurretType type, int idPoint, int level) {
  return std::make_shared<TurretData>(TurretData{.turretType = type, .idPoint = idPoint, .Level = level});
}

TEST(TurretSaveDataTest, EmptyListIsWrittenAsEmptyArray) { EXPECT_EQ(TurretSaveData{}.ToJson(), R"({"data":[]})"); }

TEST(TurretSaveDataTest, RecordsAreWrittenInListOrderWithMembersInDeclarationOrder) {
  TurretSaveData save;
  // The kinds are written as numbers, HumanTurret as 0 and GunTurret as 1, so reordering that enum
  // would change the meaning of texts already saved.
  save.data = {Record(TurretType::HumanTurret, 0, 2), Record(TurretType::GunTurret, 3, 0)};
  EXPECT_EQ(save.ToJson(),
            R"({"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":3,"Level":0}]})");
}

TEST(TurretSaveDataTest, ReadingBackGivesNewRecordsWithTheSameValuesInOrder) {
  TurretSaveData save;
  // The ids run 4, 0, 1, so a reader or writer that sorted by id would fail the comparison below.
  save.data = {Record(TurretType::GunTurret, 4, 1), Record(TurretType::HumanTurret, 0, 2),
               Record(TurretType::GunTurret, 1, 0)};
  const std::string text = save.ToJson();

  const TurretSaveData read = TurretSaveData::FromJson(text);
  // Stops the test on a wrong count, because the loop indexes the read list by the size of the
  // saved one.
  ASSERT_EQ(read.data.size(), save.data.size());
  for (size_t i = 0; i < save.data.size(); ++i) {
    ASSERT_NE(read.data[i], nullptr);
    // The first check compares the records' values, the second the pointers themselves.
    EXPECT_EQ(*read.data[i], *save.data[i]) << "record " << i;
    EXPECT_NE(read.data[i], save.data[i]) << "record " << i << " must be a new object";
  }
  EXPECT_EQ(read.ToJson(), text);
}

TEST(TurretSaveDataTest, ARecordSharedWithATurretIsSavedWithItsRaisedLevel) {
  TurretSaveData save;
  save.data = {Record(TurretType::HumanTurret, 0, 0)};
  // Copying the pointer shares the record, so raising the level here must show in the text without
  // touching the save's list again.
  std::shared_ptr<TurretData> heldByTurret = save.data[0];
  heldByTurret->Level = 2;
  EXPECT_EQ(save.ToJson(), R"({"data":[{"turretType":0,"idPoint":0,"Level":2}]})");
}

TEST(TurretSaveDataTest, NullRecordIsRefusedWhenWriting) {
  TurretSaveData save;
  // The null stands after a good record, so the writer must also refuse one it meets halfway
  // through the list.
  save.data = {Record(TurretType::HumanTurret, 0, 0), nullptr};
  EXPECT_THROW((void)save.ToJson(), std::invalid_argument);
}

struct BadText {
  const char* name;
  const char* text;
};
// GoogleTest finds PrintTo by the argument's namespace and uses it to name the case in its output;
// without it the struct would be shown as raw bytes.
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class TurretSaveDataBadTextTest : public ::testing::TestWithParam<BadText> {};

// Only a text that holds no list at all is refused as a whole.
TEST_P(TurretSaveDataBadTextTest, IsAJsonError) {
  EXPECT_THROW((void)TurretSaveData::FromJson(GetParam().text), engine::JsonError);
}

// DataNull is an error although a missing "data" is read as the empty list, and Truncated breaks
// off inside its first record, so nothing of it may be kept. The last case holds a valid record,
// but in a bare array without the object around it.
INSTANTIATE_TEST_SUITE_P(Texts, TurretSaveDataBadTextTest,
                         ::testing::Values(BadText{"NotJson", "not json"},
                                           BadText{"Truncated", R"({"data":[{"turretType":0,)"},
                                           BadText{"DataNotAnArray", R"({"data":{}})"},
                                           BadText{"DataNull", R"({"data":null})"},
                                           BadText{"ListWithoutObject", R"([{"turretType":0,"idPoint":0,"Level":0}])"}),
                         [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

// A text of another writer or a damaged record: the readable records stand, and the notes say
// what was left out.
struct PartlyReadText {
  const char* name;
  const char* text;
  const char* kept;     // the records read, as written back
  const char* noteHas;  // in the one note expected
  bool dropped;         // the note is a dropped record, not an ignored member
};
void PrintTo(const PartlyReadText& c, std::ostream* os) { *os << c.name; }

class TurretSaveDataPartlyReadTest : public ::testing::TestWithParam<PartlyReadText> {};

TEST_P(TurretSaveDataPartlyReadTest, KeepsTheReadableRecordsAndSaysWhatItLeftOut) {
  const PartlyReadText& c = GetParam();
  TurretSaveData::ReadNotes notes;
  const TurretSaveData read = TurretSaveData::FromJson(c.text, &notes);
  // Writing the result back checks in one comparison which records survived and which values they
  // hold.
  EXPECT_EQ(read.ToJson(), c.kept);
  // The flag picks the list that must hold the single note and the one that must stay empty, so a
  // dropped record reported as an ignored member fails at the size check.
  const std::vector<std::string>& said = c.dropped ? notes.droppedRecords : notes.ignoredMembers;
  const std::vector<std::string>& quiet = c.dropped ? notes.ignoredMembers : notes.droppedRecords;
  // Must stop the test on failure, since the next line reads the first note.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(c.noteHas), std::string::npos) << said[0];
  EXPECT_TRUE(quiet.empty());
}

// Every case below contains this one good record, so they all share the same expected text.
constexpr const char* kGunOnThree = R"({"data":[{"turretType":1,"idPoint":3,"Level":0}]})";
// The damaged record stands before the good one in some cases and after it in others, so reading
// has to go on past it, and the number in a note is the zero-based place in the list.
// PointBeyondInt uses 4294967296, which is 2 to the power of 32: cut to 32 bits it would become 0,
// a believable id, so it has to be refused rather than narrowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, TurretSaveDataPartlyReadTest,
    ::testing::Values(
        PartlyReadText{"UnknownMember", R"({"data":[{"turretType":1,"idPoint":3,"Level":0,"x":1}]})", kGunOnThree,
                       "\"x\"", false},
        PartlyReadText{"UnknownTopMember", R"({"version":2,"data":[{"turretType":1,"idPoint":3,"Level":0}]})",
                       kGunOnThree, "\"version\"", false},
        PartlyReadText{"KindBeyondGun",
                       R"({"data":[{"turretType":2,"idPoint":0,"Level":0},)"
                       R"({"turretType":1,"idPoint":3,"Level":0}]})",
                       kGunOnThree, "record 0 has turretType 2", true},
        PartlyReadText{"NegativeKind",
                       R"({"data":[{"turretType":1,"idPoint":3,"Level":0},)"
                       R"({"turretType":-1,"idPoint":0,"Level":0}]})",
                       kGunOnThree, "record 1 has turretType -1", true},
        PartlyReadText{"KindAsName",
                       R"({"data":[{"turretType":"GunTurret","idPoint":0,"Level":0},)"
                       R"({"turretType":1,"idPoint":3,"Level":0}]})",
                       kGunOnThree, "record 0", true},
        PartlyReadText{"LevelNotInteger",
                       R"({"data":[{"turretType":0,"idPoint":0,"Level":1.5},)"
                       R"({"turretType":1,"idPoint":3,"Level":0}]})",
                       kGunOnThree, "Level", true},
        PartlyReadText{"LevelMissing",
                       R"({"data":[{"turretType":1,"idPoint":3,"Level":0},{"turretType":0,"idPoint":0}]})", kGunOnThree,
                       "record 1 has no \"Level\"", true},
        PartlyReadText{"PointBeyondInt",
                       R"({"data":[{"turretType":0,"idPoint":4294967296,"Level":0},)"
                       R"({"turretType":1,"idPoint":3,"Level":0}]})",
                       kGunOnThree, "idPoint", true},
        PartlyReadText{"RecordNotAnObject", R"({"data":[[0,0,0],{"turretType":1,"idPoint":3,"Level":0}]})", kGunOnThree,
                       "record 0 is array, not an object", true}),
    [](const ::testing::TestParamInfo<PartlyReadText>& info) { return std::string(info.param.name); });

TEST(TurretSaveDataTest, AnObjectWithoutDataIsTheEmptyList) {
  TurretSaveData::ReadNotes notes;
  // A missing "data" member is neither an error nor worth a note.
  EXPECT_TRUE(TurretSaveData::FromJson("{}", &notes).data.empty());
  EXPECT_TRUE(notes.ignoredMembers.empty());
  EXPECT_TRUE(notes.droppedRecords.empty());
}

TEST(TurretSaveDataTest, AnUnknownMemberMetInManyRecordsIsOneNote) {
  TurretSaveData::ReadNotes notes;
  const TurretSaveData read = TurretSaveData::FromJson(
      R"({"data":[{"turretType":0,"idPoint":0,"Level":0,"skin":1},{"turretType":1,"idPoint":1,"Level":0,"skin":2}]})",
      &notes);
  EXPECT_EQ(read.data.size(), 2u);
  // Notes are gathered by member name, so the differing values 1 and 2 still give one entry with a
  // count, and neither record is lost.
  EXPECT_EQ(notes.ignoredMembers, std::vector<std::string>{"ignored the unknown member \"skin\" (2 times)"});
}

}  // namespace
}  // namespace game
