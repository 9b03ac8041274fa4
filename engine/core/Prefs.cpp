// The SQLite save store behind Prefs: opening and repair of the file, prepared statements, typed
// reads and writes, the UTC text of date-times. Depends on sqlite3, fmt and Log. Any thread; one
// mutex per store serialises the use of its connection and statements.
#include "engine/core/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono;

constexpr std::string_view kFileName = "prefs.sqlite3";
// Another process (a save inspector) may hold a lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets and unbinds a statement when a use of it ends, thrown out of or not.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
  ~StatementUse() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* _statement;
};

// The file is not a usable prefs database: move it aside and start over.
struct DamagedFile {
  std::string reason;
};

bool IsDamageCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string DbMessage(sqlite3* db, int code) {
  if (db != nullptr) return fmt::format("{} ({})", sqlite3_errmsg(db), sqlite3_errstr(code));
  return sqlite3_errstr(code);
}

// Runs SQL that returns rows of text and collects the first column. Damage codes become DamagedFile;
// other failures are the environment's and throw.
std::vector<std::string> QueryTexts(sqlite3* db, const std::filesystem::path& file, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  Statement statement(raw);
  std::vector<std::string> rows;
  while (code == SQLITE_OK || code == SQLITE_ROW) {
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement.get(), 0);
      rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }
  }
  if (code == SQLITE_DONE) return rows;
  if (IsDamageCode(code)) throw DamagedFile{DbMessage(db, code)};
  throw std::runtime_error(
      fmt::format("Cannot use the preferences file {}: {} while running \"{}\"; check that the "
                  "data folder is writable and not full, or pass another --data-dir",
                  file.string(), DbMessage(db, code), sql));
}

// The table other tools expect, column by column: name, declared type, not-null, primary-key.
bool HasExpectedShape(sqlite3* db, const std::filesystem::path& file) {
  sqlite3_stmt* raw = nullptr;
  const std::string_view sql = "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')";
  int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  Statement statement(raw);
  if (code != SQLITE_OK) {
    if (IsDamageCode(code)) throw DamagedFile{DbMessage(db, code)};
    throw std::runtime_error(
        fmt::format("Cannot read the preferences file {}: {}", file.string(), DbMessage(db, code)));
  }
  struct Column {
    std::string name, type;
    int notNull, primaryKey;
    bool operator==(const Column&) const = default;
  };
  std::vector<Column> columns;
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    auto text = [&](int i) {
      const unsigned char* value = sqlite3_column_text(statement.get(), i);
      std::string s = value != nullptr ? reinterpret_cast<const char*>(value) : "";
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
      return s;
    };
    columns.push_back(
        {text(0), text(1), sqlite3_column_int(statement.get(), 2), sqlite3_column_int(statement.get(), 3)});
  }
  if (code != SQLITE_DONE) {
    if (IsDamageCode(code)) throw DamagedFile{DbMessage(db, code)};
    throw std::runtime_error(
        fmt::format("Cannot read the preferences file {}: {}", file.string(), DbMessage(db, code)));
  }
  if (columns.empty()) return true;  // a new file: the table is created next
  const std::vector<Column> expected = {{"KEY", "TEXT", 0, 1}, {"KIND", "TEXT", 1, 0}, {"VALUE", "", 0, 0}};
  return columns == expected;
}

std::string FileStamp(system_clock::time_point now) {
  // The ISO text without the colons, which some file systems and tools dislike.
  std::string stamp = FormatUtcMillis(now);
  std::erase(stamp, ':');
  std::erase(stamp, '-');
  return stamp;
}

// Moves the database and its WAL/shared-memory files aside, keeping sqlite's naming (name + "-wal")
// so the moved copy can still be opened for inspection. Returns the new database path.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.parent_path();
  std::string base = fmt::format("{}.damaged-{}", file.filename().string(), FileStamp(system_clock::now()));
  std::filesystem::path target = folder / base;
  for (int n = 2; std::filesystem::exists(target); ++n) target = folder / fmt::format("{}-{}", base, n);
  std::filesystem::rename(file, target);
  for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path companion = file;
    companion += suffix;
    std::error_code error;
    if (!std::filesystem::exists(companion, error)) continue;
    std::filesystem::path companionTarget = target;
    companionTarget += suffix;
    std::filesystem::rename(companion, companionTarget, error);
    if (error) std::filesystem::remove(companion, error);  // a stale companion must not meet the new file
  }
  return target;
}

}  // namespace

std::string FormatUtcMillis(system_clock::time_point value) {
  const auto ms = floor<milliseconds>(value);
  const auto day = floor<days>(ms);
  const year_month_day date{day};
  const int y = static_cast<int>(date.year());
  if (y < 0 || y > 9999)
    throw std::out_of_range(fmt::format("date-time in year {} has no 4-digit ISO 8601 text; use years 0000-9999", y));
  const hh_mm_ss<milliseconds> time{ms - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", y, static_cast<unsigned>(date.month()),
                     static_cast<unsigned>(date.day()), time.hours().count(), time.minutes().count(),
                     time.seconds().count(), time.subseconds().count());
}

bool ParseUtcMillis(std::string_view text, system_clock::time_point& out) {
  auto digits = [&](size_t at, size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  auto is = [&](size_t at, char c) { return at < text.size() && text[at] == c; };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!digits(0, 4, y) || !is(4, '-') || !digits(5, 2, mo) || !is(7, '-') || !digits(8, 2, d) || !is(10, 'T') ||
      !digits(11, 2, h) || !is(13, ':') || !digits(14, 2, mi) || !is(16, ':') || !digits(17, 2, s))
    return false;
  size_t at = 19;
  int millis = 0;
  if (is(at, '.')) {
    ++at;
    size_t count = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      if (count < 3) millis = millis * 10 + (text[at] - '0');
      ++count;
      ++at;
    }
    if (count == 0) return false;
    for (size_t i = count; i < 3; ++i) millis *= 10;
  }
  if (!is(at, 'Z') || at + 1 != text.size()) return false;
  const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  if (!date.ok() || h > 23 || mi > 59 || s > 59) return false;
  out = system_clock::time_point{sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{millis}};
  return true;
}

struct PrefsStore::Impl {
  std::filesystem::path file;
  mutable std::mutex mutex;
  DbHandle db;
  Statement upsert, select, exists, remove, removeAll, keys;
  // Nesting depth of Group calls; the outermost one owns the transaction.
  int groupDepth = 0;

  // Opens the file and readies it; throws DamagedFile when the file is not a usable prefs database.
  void Open() {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) {
      if (IsDamageCode(code)) throw DamagedFile{DbMessage(raw, code)};
      throw std::runtime_error(
          fmt::format("Cannot open the preferences file {}: {}; check that the data folder is "
                      "writable, or pass another --data-dir",
                      file.string(), DbMessage(raw, code)));
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    const std::vector<std::string> check = QueryTexts(db.get(), file, "PRAGMA quick_check");
    if (check.size() != 1 || check[0] != "ok")
      throw DamagedFile{fmt::format("integrity check failed: {}", check.empty() ? "no answer" : check[0])};
    if (!HasExpectedShape(db.get(), file))
      throw DamagedFile{"its prefs table is not prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"};

    // WAL with FULL sync: a committed write is on disk when the call returns, and a crash mid-write
    // leaves the previous commit intact.
    const std::vector<std::string> mode = QueryTexts(db.get(), file, "PRAGMA journal_mode=WAL");
    if (mode.size() != 1 || mode[0] != "wal")
      throw std::runtime_error(
          fmt::format("Cannot switch the preferences file {} to write-ahead logging (got \"{}\"); "
                      "check that its folder is writable, or pass another --data-dir",
                      file.string(), mode.empty() ? "" : mode[0]));
    QueryTexts(db.get(), file, "PRAGMA synchronous=FULL");
    QueryTexts(db.get(), file, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");

    upsert = Prepare(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    select = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    exists = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    remove = Prepare("DELETE FROM prefs WHERE key = ?1");
    removeAll = Prepare("DELETE FROM prefs");
    keys = Prepare("SELECT key FROM prefs ORDER BY key");
  }

  void Close() {
    upsert.reset();
    select.reset();
    exists.reset();
    remove.reset();
    removeAll.reset();
    keys.reset();
    db.reset();
  }

  Statement Prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
      if (IsDamageCode(code)) throw DamagedFile{DbMessage(db.get(), code)};
      throw std::runtime_error(
          fmt::format("Cannot prepare \"{}\" on {}: {}", sql, file.string(), DbMessage(db.get(), code)));
    }
    return statement;
  }

  [[noreturn]] void Fail(std::string_view action, std::string_view key, int code) const {
    throw std::runtime_error(
        fmt::format("Cannot {} preference \"{}\" in {}: {}; check that the disk is not full and "
                    "the data folder is writable",
                    action, key, file.string(), DbMessage(db.get(), code)));
  }

  static void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  // Binds key and kind, lets bindValue bind ?3, and commits the upsert.
  template <class BindValue>
  void Write(std::string_view key, std::string_view kind, BindValue bindValue) {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = upsert.get();
    StatementUse use(statement);
    BindKey(statement, key);
    sqlite3_bind_text(statement, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
    bindValue(statement);
    int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) Fail("write", key, code);
  }

  // Finds the key; calls read(kind, statement) with the value in column 1 while the row is current.
  template <class Result, class Read>
  Result ReadValue(std::string_view key, Result defaultValue, Read read) const {
    std::lock_guard lock(mutex);
    sqlite3_stmt* statement = select.get();
    StatementUse use(statement);
    BindKey(statement, key);
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return defaultValue;
    if (code != SQLITE_ROW) Fail("read", key, code);
    const unsigned char* kindText = sqlite3_column_text(statement, 0);
    std::string_view kind = kindText != nullptr ? reinterpret_cast<const char*>(kindText) : "";
    std::optional<Result> value = read(kind, statement);
    return value ? std::move(*value) : std::move(defaultValue);
  }

  // Runs one statement of transaction control under the lock.
  void Control(const char* sql) {
    std::lock_guard lock(mutex);
    int code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail("group writes of", sql, code);
  }

  void Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    int code = sqlite3_step(statement);
    if (code != SQLITE_DONE) Fail(action, key, code);
  }
};

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : _impl(std::make_unique<Impl>()) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error || !std::filesystem::is_directory(dataDir))
    throw std::runtime_error(
        fmt::format("Cannot create the data folder {} for the preferences: {}; pass a writable "
                    "folder with --data-dir",
                    dataDir.string(), error ? error.message() : "it is not a folder"));
  _impl->file = dataDir / kFileName;
  try {
    _impl->Open();
  } catch (const DamagedFile& damaged) {
    _impl->Close();
    std::filesystem::path movedTo;
    try {
      movedTo = MoveAside(_impl->file);
    } catch (const std::filesystem::filesystem_error& e) {
      throw std::runtime_error(
          fmt::format("The preferences file {} is damaged ({}) and cannot be moved aside: {}; "
                      "move or delete it by hand",
                      _impl->file.string(), damaged.reason, e.what()));
    }
    Log::Error(fmt::format("The preferences file {} was damaged ({}); moved it to {} and started empty preferences",
                           _impl->file.string(), damaged.reason, movedTo.string()));
    try {
      _impl->Open();
    } catch (const DamagedFile& again) {
      throw std::runtime_error(fmt::format("A new preferences file {} reads as damaged ({}); check the disk",
                                           _impl->file.string(), again.reason));
    }
  }
}

PrefsStore::~PrefsStore() = default;

const std::filesystem::path& PrefsStore::Path() const { return _impl->file; }

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  _impl->Write(key, "int", [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return _impl->ReadValue(key, defaultValue, [](std::string_view kind, sqlite3_stmt* s) -> std::optional<std::int32_t> {
    if (kind != "int" || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
    return static_cast<std::int32_t>(std::clamp<sqlite3_int64>(
        sqlite3_column_int64(s, 1), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  _impl->Write(key, "float", [&](sqlite3_stmt* s) {
    if (std::isnan(value))
      sqlite3_bind_null(s, 3);
    else
      sqlite3_bind_double(s, 3, value);
  });
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  return _impl->ReadValue(key, defaultValue, [](std::string_view kind, sqlite3_stmt* s) -> std::optional<float> {
    int type = sqlite3_column_type(s, 1);
    if (kind == "float") {
      if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
      if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) return static_cast<float>(sqlite3_column_double(s, 1));
    } else if (kind == "int" && type == SQLITE_INTEGER) {
      return static_cast<float>(sqlite3_column_int64(s, 1));
    }
    return std::nullopt;
  });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  _impl->Write(key, "string", [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return _impl->ReadValue(key, std::string(defaultValue),
                          [](std::string_view kind, sqlite3_stmt* s) -> std::optional<std::string> {
                            if (kind != "string" || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
                            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                            return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                          });
}

void PrefsStore::SetBool(std::string_view key, bool value) {
  _impl->Write(key, "bool", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
}

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const {
  return _impl->ReadValue(key, defaultValue, [](std::string_view kind, sqlite3_stmt* s) -> std::optional<bool> {
    if (kind != "bool" || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(s, 1) != 0;
  });
}

void PrefsStore::SetDateTime(std::string_view key, TimePoint value) {
  std::string text = FormatUtcMillis(value);
  _impl->Write(key, "datetime", [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  });
}

PrefsStore::TimePoint PrefsStore::GetDateTime(std::string_view key, TimePoint defaultValue) const {
  return _impl->ReadValue(key, defaultValue, [](std::string_view kind, sqlite3_stmt* s) -> std::optional<TimePoint> {
    if (kind != "datetime" || sqlite3_column_type(s, 1) != SQLITE_TEXT) return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                          static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    TimePoint value;
    if (!ParseUtcMillis(text, value)) return std::nullopt;
    return value;
  });
}

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(_impl->mutex);
  sqlite3_stmt* statement = _impl->exists.get();
  StatementUse use(statement);
  Impl::BindKey(statement, key);
  int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) _impl->Fail("look up", key, code);
  return code == SQLITE_ROW;
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_impl->mutex);
  sqlite3_stmt* statement = _impl->remove.get();
  StatementUse use(statement);
  Impl::BindKey(statement, key);
  _impl->Execute(statement, "delete", key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(_impl->mutex);
  sqlite3_stmt* statement = _impl->removeAll.get();
  StatementUse use(statement);
  _impl->Execute(statement, "delete", "*");
}

void PrefsStore::Save() {}

void PrefsStore::Group(const std::function<void()>& writes) {
  Impl& impl = *_impl;
  if (impl.groupDepth > 0) {
    ++impl.groupDepth;
    try {
      writes();
    } catch (...) {
      --impl.groupDepth;
      throw;
    }
    --impl.groupDepth;
    return;
  }
  impl.Control("BEGIN IMMEDIATE");
  impl.groupDepth = 1;
  try {
    writes();
  } catch (...) {
    impl.groupDepth = 0;
    std::lock_guard lock(impl.mutex);
    sqlite3_exec(impl.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  impl.groupDepth = 0;
  try {
    impl.Control("COMMIT");
  } catch (...) {
    std::lock_guard lock(impl.mutex);
    if (sqlite3_get_autocommit(impl.db.get()) == 0) sqlite3_exec(impl.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<std::string> PrefsStore::Keys() const {
  std::lock_guard lock(_impl->mutex);
  sqlite3_stmt* statement = _impl->keys.get();
  StatementUse use(statement);
  std::vector<std::string> result;
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    result.emplace_back(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
  }
  if (code != SQLITE_DONE) _impl->Fail("list", "*", code);
  return result;
}

namespace {
std::atomic<PrefsStore*> gCurrent{nullptr};
}

void Prefs::SetCurrent(PrefsStore* store) { gCurrent.store(store); }

PrefsStore& Prefs::Current() {
  PrefsStore* store = gCurrent.load();
  if (store == nullptr)
    throw std::logic_error(
        "Prefs used before a save store was opened; open an engine::PrefsStore and call Prefs::SetCurrent first");
  return *store;
}

bool Prefs::HasCurrent() { return gCurrent.load() != nullptr; }

Prefs::Scope::Scope(PrefsStore& store) : _previous(gCurrent.exchange(&store)) {}

Prefs::Scope::~Scope() { gCurrent.store(_previous); }

}  // namespace engine
