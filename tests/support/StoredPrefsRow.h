// The save store's row of one key as "kind storage-class hex-bytes", read through a SQLite
// connection of its own, so a test sees what is on disk and not what the store believes.
// Depends on SQLite and GoogleTest. Any thread that may read the file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace railwarden::testing {

inline std::string StoredPrefsRow(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT kind || ' ' || typeof(value) || ' ' || hex(value) FROM prefs WHERE key = ?1",
                               -1, &statement, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string row = "<absent>";
  if (sqlite3_step(statement) == SQLITE_ROW) row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return row;
}

}  // namespace railwarden::testing
