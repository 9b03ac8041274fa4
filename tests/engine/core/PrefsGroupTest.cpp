// Tests of grouped save-store writes: another reader of the file sees a group's writes all at
// once when it ends, none of them when it throws, and a nested group is part of the outer one.
// Uses the sqlite3 C API as the outside reader; each test works in its own temporary folder.
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefsStore;

class PrefsGroupTest : public ::testing::Test {
 protected:
  PrefsGroupTest()
      : _dir(fs::temp_directory_path() / ("prefs-group-" + std::to_string(std::random_device{}()))), store(_dir) {}
  ~PrefsGroupTest() override {
    std::error_code error;
    fs::remove_all(_dir, error);
  }

  // The keys another connection to the file sees committed now.
  [[nodiscard]] int CommittedRows() const {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((_dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &statement, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const int rows = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }

  fs::path _dir;
  PrefsStore store;
};

TEST_F(PrefsGroupTest, OutsideReaderSeesTheGroupOnlyWhenItEnds) {
  store.Group([&] {
    store.SetInt("JV_Money", 50);
    store.SetString("JV_TurretsData", R"({"data":[]})");
    EXPECT_EQ(CommittedRows(), 0) << "a write inside the group is already visible outside it";
    EXPECT_EQ(store.GetInt("JV_Money"), 50) << "the group's own reads see its writes";
  });
  EXPECT_EQ(CommittedRows(), 2);
  EXPECT_EQ(store.GetString("JV_TurretsData"), R"({"data":[]})");
}

TEST_F(PrefsGroupTest, ThrowingGroupLeavesTheStoreAsItWas) {
  store.SetInt("JV_Money", 200);
  EXPECT_THROW(store.Group([&] {
    store.SetInt("JV_Money", 50);
    store.SetInt("Card_CardBuyGun", 2);
    throw std::runtime_error("purchase failed half-way");
  }),
               std::runtime_error);
  EXPECT_EQ(store.GetInt("JV_Money"), 200);
  EXPECT_FALSE(store.HasKey("Card_CardBuyGun"));
  // The store takes plain writes and new groups afterwards.
  store.Group([&] { store.SetInt("JV_Money", 70); });
  EXPECT_EQ(store.GetInt("JV_Money"), 70);
}

TEST_F(PrefsGroupTest, NestedGroupCommitsWithTheOuterOne) {
  store.Group([&] {
    store.SetInt("JV_Money", 1);
    engine::Prefs::Scope scope(store);
    engine::Prefs::Group([&] { engine::Prefs::SetInt("JV_LevelTrain", 2); });
    EXPECT_EQ(CommittedRows(), 0) << "the inner group committed on its own";
  });
  EXPECT_EQ(CommittedRows(), 2);
  EXPECT_EQ(store.GetInt("JV_LevelTrain"), 2);
}

}  // namespace
