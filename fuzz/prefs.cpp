// Fuzz target: the save store's values as other tools (or a damaged disk) may leave them. The
// input is rows, one a line: key TAB kind TAB value, where the value starts with its SQLite
// storage class: "i" integer, "r" real, "t" text, "b" blob (the rest as bytes), "n" NULL.
// The rows are written straight into prefs.sqlite3, then a store opens the file and every key
// is read as every kind; reads must give a value or the default, never fail.
// Depends on engine/core Prefs and sqlite3. Fuzzer thread only.
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Row {
  std::string_view key, kind, value;
};

std::vector<Row> ReadRows(std::string_view input) {
  std::vector<Row> rows;
  while (!input.empty()) {
    const size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    rows.push_back({line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return rows;
}

// The raw connection that writes what another tool could have written.
class RawFile {
 public:
  explicit RawFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    if (sqlite3_open(file.c_str(), &raw) != SQLITE_OK) fuzz::Broken(fmt::format("cannot open {}", file.string()));
    _db.reset(raw);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=OFF");
    Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
    sqlite3_stmt* statement = nullptr;
    const std::string_view sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";
    if (sqlite3_prepare_v2(_db.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
      fuzz::Broken("cannot prepare the row insert");
    _insert.reset(statement);
  }

  void Replace(const std::vector<Row>& rows) {
    Exec("BEGIN");
    Exec("DELETE FROM prefs");
    for (const Row& row : rows) Insert(row);
    Exec("COMMIT");
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };

  void Exec(const char* sql) {
    if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      fuzz::Broken(fmt::format("\"{}\" failed: {}", sql, sqlite3_errmsg(_db.get())));
  }

  void Insert(const Row& row) {
    sqlite3_stmt* s = _insert.get();
    sqlite3_bind_text(s, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, row.kind.data(), static_cast<int>(row.kind.size()), SQLITE_TRANSIENT);
    const char storage = row.value.empty() ? 'n' : row.value.front();
    const std::string_view body = row.value.empty() ? row.value : row.value.substr(1);
    switch (storage) {
      case 'i': {
        std::int64_t number = 0;
        std::from_chars(body.data(), body.data() + body.size(), number);
        sqlite3_bind_int64(s, 3, number);
        break;
      }
      case 'r': {
        double number = 0;
        std::from_chars(body.data(), body.data() + body.size(), number);
        sqlite3_bind_double(s, 3, number);
        break;
      }
      case 't':
        sqlite3_bind_text(s, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        break;
      case 'b':
        sqlite3_bind_blob(s, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_null(s, 3);
        break;
    }
    // A repeated key replaces the earlier row, as the store's own writes do.
    if (sqlite3_step(s) != SQLITE_DONE) fuzz::Broken(fmt::format("insert failed: {}", sqlite3_errmsg(_db.get())));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  std::unique_ptr<sqlite3, Closer> _db;
  std::unique_ptr<sqlite3_stmt, Closer> _insert;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  static RawFile file(fuzz::ScratchFolder() / "prefs.sqlite3");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<Row> rows = ReadRows(input);
  file.Replace(rows);

  engine::PrefsStore store(fuzz::ScratchFolder());
  const std::vector<std::string> keys = store.Keys();
  for (const std::string& key : keys) {
    if (!store.HasKey(key)) fuzz::Broken("a listed key is not there");
    // Twice: the second read of a mismatched kind takes the already-warned path.
    for (int pass = 0; pass < 2; ++pass) {
      (void)store.GetInt(key, 7);
      (void)store.GetFloat(key, 7.5f);
      (void)store.GetString(key, "default");
      (void)store.GetBool(key, true);
      (void)store.GetDateTime(key);
    }
  }
  // The date-time text reader on its own, on every value's bytes.
  for (const Row& row : rows) {
    const std::string_view value = row.value.empty() ? row.value : row.value.substr(1);
    std::chrono::system_clock::time_point point;
    if (engine::ParseUtcMillis(value, point)) {
      std::string text;
      try {
        text = engine::FormatUtcMillis(point);
      } catch (const std::out_of_range&) {
        fuzz::Broken(fmt::format("date-time \"{}\" reads but cannot be written", value));
      }
      std::chrono::system_clock::time_point again;
      if (!engine::ParseUtcMillis(text, again) || again != point)
        fuzz::Broken(fmt::format("date-time \"{}\" does not read back from its written form \"{}\"", value, text));
    }
  }
  return 0;
}
