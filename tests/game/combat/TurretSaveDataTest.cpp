// Tests of the saved turret records: the exact JSON text of "JV_TurretsData", its round trip
// into new records, and the texts that must be refused so the caller can fall back.
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "game/combat/TurretSaveData.h"

namespace game {
namespace {

std::shared_ptr<TurretData> Record(TurretType type, int idPoint, int level) {
  return std::make_shared<TurretData>(TurretData{.turretType = type, .idPoint = idPoint, .Level = level});
}

TEST(TurretSaveDataTest, EmptyListIsWrittenAsEmptyArray) { EXPECT_EQ(TurretSaveData{}.ToJson(), R"({"data":[]})"); }

TEST(TurretSaveDataTest, RecordsAreWrittenInListOrderWithMembersInDeclarationOrder) {
  TurretSaveData save;
  save.data = {Record(TurretType::HumanTurret, 0, 2), Record(TurretType::GunTurret, 3, 0)};
  EXPECT_EQ(save.ToJson(),
            R"({"data":[{"turretType":0,"idPoint":0,"Level":2},{"turretType":1,"idPoint":3,"Level":0}]})");
}

TEST(TurretSaveDataTest, ReadingBackGivesNewRecordsWithTheSameValuesInOrder) {
  TurretSaveData save;
  save.data = {Record(TurretType::GunTurret, 4, 1), Record(TurretType::HumanTurret, 0, 2),
               Record(TurretType::GunTurret, 1, 0)};
  const std::string text = save.ToJson();

  const TurretSaveData read = TurretSaveData::FromJson(text);
  ASSERT_EQ(read.data.size(), save.data.size());
  for (size_t i = 0; i < save.data.size(); ++i) {
    ASSERT_NE(read.data[i], nullptr);
    EXPECT_EQ(*read.data[i], *save.data[i]) << "record " << i;
    EXPECT_NE(read.data[i], save.data[i]) << "record " << i << " must be a new object";
  }
  EXPECT_EQ(read.ToJson(), text);
}

TEST(TurretSaveDataTest, ARecordSharedWithATurretIsSavedWithItsRaisedLevel) {
  TurretSaveData save;
  save.data = {Record(TurretType::HumanTurret, 0, 0)};
  std::shared_ptr<TurretData> heldByTurret = save.data[0];
  heldByTurret->Level = 2;
  EXPECT_EQ(save.ToJson(), R"({"data":[{"turretType":0,"idPoint":0,"Level":2}]})");
}

TEST(TurretSaveDataTest, NullRecordIsRefusedWhenWriting) {
  TurretSaveData save;
  save.data = {Record(TurretType::HumanTurret, 0, 0), nullptr};
  EXPECT_THROW((void)save.ToJson(), std::invalid_argument);
}

struct BadText {
  const char* name;
  const char* text;
};
void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class TurretSaveDataBadTextTest : public ::testing::TestWithParam<BadText> {};

TEST_P(TurretSaveDataBadTextTest, IsAJsonError) {
  EXPECT_THROW((void)TurretSaveData::FromJson(GetParam().text), engine::JsonError);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TurretSaveDataBadTextTest,
    ::testing::Values(BadText{"NotJson", "not json"}, BadText{"Truncated", R"({"data":[{"turretType":0,)"},
                      BadText{"DataNotAnArray", R"({"data":{}})"},
                      BadText{"KindBeyondGun", R"({"data":[{"turretType":2,"idPoint":0,"Level":0}]})"},
                      BadText{"NegativeKind", R"({"data":[{"turretType":-1,"idPoint":0,"Level":0}]})"},
                      BadText{"KindAsName", R"({"data":[{"turretType":"GunTurret","idPoint":0,"Level":0}]})"},
                      BadText{"UnknownMember", R"({"data":[{"turretType":0,"idPoint":0,"Level":0,"x":1}]})"},
                      BadText{"LevelNotInteger", R"({"data":[{"turretType":0,"idPoint":0,"Level":1.5}]})"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
