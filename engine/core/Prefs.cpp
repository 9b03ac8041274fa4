// The SQLite save store behind Prefs: opening and repair of the file, prepared statements, typed
// reads and writes, the in-memory writes of a file that refuses them, the UTC text of date-times.
// Depends on sqlite3, fmt, RegularFile and Log. Any thread; one mutex per store serialises all of it.
#include "engine/core/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <variant>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {
namespace {

using namespace std::chrono;

constexpr std::string_view kFileName = "prefs.sqlite3";
// Another process (a save inspector) may hold a lock on the file. A read waits up to
// kReadBusyTimeoutMs for it. A write during play waits kWriteBusyTimeoutMs; while the file stays
// locked, writes try once without waiting and join the pending ones, so that the frames go on.
// The run's last save waits as long as a read.
constexpr int kReadBusyTimeoutMs = 2000;
constexpr int kWriteBusyTimeoutMs = 100;
// SQLite refuses a database whose full path, with "-journal" added, is longer than its unix
// file system's limit of 512 bytes.
constexpr size_t kLongestStorePath = 512 - std::string_view("-journal").size();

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

// Another connection holds the lock the write needs.
bool IsBusyCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The connection's message, and the code's general text when it says more ("disk I/O error"
// beside a detailed message); never the same text twice.
std::string DbMessage(sqlite3* db, int code) {
  const std::string general = sqlite3_errstr(code);
  if (db == nullptr) return general;
  const std::string detail = sqlite3_errmsg(db);
  if (detail == general) return detail;
  return fmt::format("{} ({})", detail, general);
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

// A value as stored: its kind text and the SQLite value beside it.
struct Cell {
  struct Blob {
    std::string bytes;
  };
  std::string kind;
  std::variant<std::monostate, std::int64_t, double, std::string, Blob> value;  // monostate: NULL
};

std::string_view StorageName(const Cell& cell) {
  switch (cell.value.index()) {
    case 0:
      return "a NULL";
    case 1:
      return "an integer";
    case 2:
      return "a real";
    case 3:
      return "a text";
    default:
      return "a blob";
  }
}

Cell ReadCell(sqlite3_stmt* statement) {
  Cell cell;
  const unsigned char* kind = sqlite3_column_text(statement, 0);
  cell.kind = kind != nullptr ? reinterpret_cast<const char*>(kind) : "";
  switch (sqlite3_column_type(statement, 1)) {
    case SQLITE_INTEGER:
      cell.value = static_cast<std::int64_t>(sqlite3_column_int64(statement, 1));
      break;
    case SQLITE_FLOAT:
      cell.value = sqlite3_column_double(statement, 1);
      break;
    case SQLITE_TEXT:
      cell.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                               static_cast<size_t>(sqlite3_column_bytes(statement, 1)));
      break;
    case SQLITE_BLOB: {
      // Kept, not only noted: a copy of the key must write back the bytes another tool left.
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 1));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, 1));
      cell.value = Cell::Blob{bytes != nullptr ? std::string(bytes, size) : std::string()};
      break;
    }
    default:
      break;
  }
  return cell;
}

void BindCell(sqlite3_stmt* statement, const Cell& cell) {
  sqlite3_bind_text(statement, 2, cell.kind.data(), static_cast<int>(cell.kind.size()), SQLITE_TRANSIENT);
  if (const auto* i = std::get_if<std::int64_t>(&cell.value))
    sqlite3_bind_int64(statement, 3, *i);
  else if (const auto* d = std::get_if<double>(&cell.value))
    sqlite3_bind_double(statement, 3, *d);
  else if (const auto* s = std::get_if<std::string>(&cell.value))
    sqlite3_bind_text(statement, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  else if (const auto* b = std::get_if<Cell::Blob>(&cell.value))
    // data() is never null, so an empty blob stays a blob (a null pointer would store NULL).
    sqlite3_bind_blob64(statement, 3, b->bytes.data(), b->bytes.size(), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(statement, 3);
}

// The file cannot be opened or readied for writing; the reason is for the log.
struct Unwritable {
  std::string reason;
};

// "file:" URI of a path, for the immutable read-only fallback.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20)
      uri += fmt::format("%{:02X}", c);
    else
      uri += static_cast<char>(c);
  }
  uri += '?';
  uri += query;
  return uri;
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
  const sys_time<milliseconds> time = sys_days{date} + hours{h} + minutes{mi} + seconds{s} + milliseconds{millis};
  // The clock counts nanoseconds in 64 bits (about the years 1678 to 2261): converting a time
  // outside that would overflow, so such a text is no time here.
  constexpr sys_time<milliseconds> kFirst = ceil<milliseconds>(system_clock::time_point::min());
  constexpr sys_time<milliseconds> kLast = floor<milliseconds>(system_clock::time_point::max());
  if (time < kFirst || time > kLast) return false;
  out = time_point_cast<system_clock::duration>(time);
  return true;
}

struct PrefsStore::Impl {
  std::filesystem::path file;
  mutable std::mutex mutex;
  DbHandle db;
  // The connection only reads: the file could not be opened for writing.
  bool readOnly = false;
  // A write may try to open the file for writing again: false when it exists but could not be
  // read, so this run's values (defaults included) never overwrite values it did not see.
  bool canReopen = true;
  Statement upsert, select, exists, remove, removeAll, keys;

  // Writes that did not reach the file yet, by key (nullopt: deleted), and a DeleteAll not yet
  // written; reads see them first. Empty while the file takes every write.
  std::map<std::string, std::optional<Cell>, std::less<>> pending;
  bool pendingClear = false;
  // The file refuses writes: reported once until a write goes through again.
  bool failing = false;
  std::string failure;
  // The last write found the file locked by another connection: the next ones try without
  // waiting, until one goes through, as a lock held for minutes must not cost every frame the wait.
  bool locked = false;
  // The code of the last statement that failed to write.
  int failCode = SQLITE_OK;
  // Keys whose stored kind did not match a read: warned once until written again.
  std::set<std::string, std::less<>> warned;
  // Nesting depth of Group calls: while above 0 writes wait in `pending`, and the outermost
  // group's end writes them in one transaction.
  int groupDepth = 0;

  // Opens the file for reading and writing and readies it. Throws DamagedFile when it is not a
  // usable prefs database, Unwritable when it cannot be written here.
  void OpenWritable() {
    Close();
    RepairSideFiles();
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (code != SQLITE_OK) {
      if (IsDamageCode(code)) throw DamagedFile{DbMessage(raw, code)};
      throw Unwritable{fmt::format("cannot open it: {}", DbMessage(raw, code))};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kReadBusyTimeoutMs);
    locked = false;
    // SQLite quietly opens a write-protected file for reading only.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw Unwritable{"the file is read-only"};
    try {
      CheckFile();
      // WAL with FULL sync: a committed write is on disk when the call returns, and a crash
      // mid-write leaves the previous commit intact.
      const std::vector<std::string> mode = QueryTexts(db.get(), file, "PRAGMA journal_mode=WAL");
      if (mode.size() != 1 || mode[0] != "wal")
        throw Unwritable{
            fmt::format("cannot switch it to write-ahead logging (got \"{}\")", mode.empty() ? "" : mode[0])};
      QueryTexts(db.get(), file, "PRAGMA synchronous=FULL");
      QueryTexts(db.get(), file, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
      upsert = Prepare(
          "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
      remove = Prepare("DELETE FROM prefs WHERE key = ?1");
      removeAll = Prepare("DELETE FROM prefs");
      PrepareReads();
    } catch (const std::runtime_error& e) {
      throw Unwritable{e.what()};
    }
    readOnly = false;
  }

  // A read-only connection in a writable folder makes the -wal and -shm files itself, and SQLite
  // gives them the database file's mode, so a file that was read-only then leaves them read-only
  // once it is writable again, and every open for writing fails on them. Side files of ours that
  // refuse writes beside a file that takes them get the file's mode back; those of another user
  // are left to the refusal message.
  void RepairSideFiles() const {
    if (::access(file.c_str(), W_OK) != 0) return;
    struct stat main {};
    if (::stat(file.c_str(), &main) != 0) return;
    for (std::string_view suffix : {"-wal", "-shm"}) {
      std::string side = file.string();
      side += suffix;
      struct stat info {};
      if (::lstat(side.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
          ::access(side.c_str(), W_OK) == 0)
        continue;
      if (::chmod(side.c_str(), (main.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0)
        Log::Info(fmt::format("Preferences: made {} writable again, as its database file is", side));
    }
  }

  // Opens the file for reading only, when writing is refused: the run still sees its saved
  // values. A WAL file whose companions cannot be made here (a read-only folder) is read as
  // immutable. False when nothing readable is there.
  bool OpenReadView() {
    for (bool immutable : {false, true}) {
      Close();
      sqlite3* raw = nullptr;
      int code = immutable ? sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &raw,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                           : sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
      db.reset(raw);
      if (code != SQLITE_OK) continue;
      sqlite3_extended_result_codes(db.get(), 1);
      sqlite3_busy_timeout(db.get(), kReadBusyTimeoutMs);
      locked = false;
      try {
        CheckFile();
        PrepareReads();
        readOnly = true;
        return true;
      } catch (const DamagedFile&) {
        break;
      } catch (const std::runtime_error&) {
      }
    }
    Close();
    return false;
  }

  void CheckFile() {
    const std::vector<std::string> check = QueryTexts(db.get(), file, "PRAGMA quick_check");
    if (check.size() != 1 || check[0] != "ok")
      throw DamagedFile{fmt::format("integrity check failed: {}", check.empty() ? "no answer" : check[0])};
    if (!HasExpectedShape(db.get(), file))
      throw DamagedFile{"its prefs table is not prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)"};
  }

  void PrepareReads() {
    select = Prepare("SELECT kind, value FROM prefs WHERE key = ?1");
    exists = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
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
    throw std::runtime_error(fmt::format("Cannot {} preference \"{}\" in {}: {}; check the disk", action, key,
                                         file.string(), DbMessage(db.get(), code)));
  }

  static void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  }

  // --- writing (mutex held) ---

  // A write of the key (nullopt deletes it): goes to the file at once when nothing is pending,
  // else joins the pending writes, which are retried together in one transaction.
  void Put(std::string_view key, std::optional<Cell> cell) {
    if (auto found = warned.find(key); found != warned.end()) warned.erase(found);
    if (groupDepth > 0) {
      pending.insert_or_assign(std::string(key), std::move(cell));
      return;
    }
    if (pending.empty() && !pendingClear && db && !readOnly) {
      std::string reason;
      const WriteWait wait(db.get(), WriteWaitMs(false));
      if (WriteOne(key, cell, reason)) return;
      pending.insert_or_assign(std::string(key), std::move(cell));
      locked = IsBusyCode(failCode);
      Refused(reason);
      return;
    }
    pending.insert_or_assign(std::string(key), std::move(cell));
    Flush();
  }

  void Clear() {
    warned.clear();
    pending.clear();
    pendingClear = true;
    if (groupDepth == 0) Flush();
  }

  bool WriteOne(std::string_view key, const std::optional<Cell>& cell, std::string& reason) {
    sqlite3_stmt* statement = cell ? upsert.get() : remove.get();
    StatementUse use(statement);
    BindKey(statement, key);
    if (cell) BindCell(statement, *cell);
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return true;
    failCode = code;
    reason = DbMessage(db.get(), code);
    return false;
  }

  // Writes every pending change in one transaction; true when nothing is left pending.
  // `last`: the run's last save, which waits longer for another program's lock.
  bool Flush(bool last = false) {
    if (pending.empty() && !pendingClear) return true;
    std::string reason;
    if (!ReadyForWriting(reason)) {
      Refused(reason);
      return false;
    }
    const WriteWait wait(db.get(), WriteWaitMs(last));
    bool written = Exec("BEGIN IMMEDIATE", reason);
    if (written && pendingClear) {
      StatementUse use(removeAll.get());
      int code = sqlite3_step(removeAll.get());
      if (code != SQLITE_DONE) {
        failCode = code;
        reason = DbMessage(db.get(), code);
        written = false;
      }
    }
    for (auto it = pending.begin(); written && it != pending.end(); ++it)
      written = WriteOne(it->first, it->second, reason);
    if (written) written = Exec("COMMIT", reason);
    if (!written) {
      const bool busy = IsBusyCode(failCode);
      std::string ignored;
      if (sqlite3_get_autocommit(db.get()) == 0) Exec("ROLLBACK", ignored);
      locked = busy;
      Refused(reason);
      return false;
    }
    locked = false;
    pending.clear();
    pendingClear = false;
    if (failing) {
      failing = false;
      Log::Info(fmt::format("Preferences are saved to {} again", file.string()));
    }
    return true;
  }

  // A connection that takes writes, reopening the file when it was only readable before.
  bool ReadyForWriting(std::string& reason) {
    if (db && !readOnly) return true;
    if (!canReopen) {
      reason = failure;
      return false;
    }
    try {
      OpenWritable();
      return true;
    } catch (const Unwritable& e) {
      reason = e.reason;
    } catch (const DamagedFile& e) {
      reason = fmt::format("it reads as damaged ({})", e.reason);
    }
    // Keep reading what the file holds while writing stays refused.
    if (!OpenReadView()) Close();
    return false;
  }

  bool Exec(const char* sql, std::string& reason) {
    int code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    failCode = code;
    reason = DbMessage(db.get(), code);
    return false;
  }

  int WriteWaitMs(bool last) const { return last ? kReadBusyTimeoutMs : locked ? 0 : kWriteBusyTimeoutMs; }

  // A write's wait for another connection's lock, for as long as the write lasts; reads keep
  // the connection's own.
  class WriteWait {
   public:
    WriteWait(sqlite3* db, int ms) : _db(db) { sqlite3_busy_timeout(_db, ms); }
    ~WriteWait() { sqlite3_busy_timeout(_db, kReadBusyTimeoutMs); }
    WriteWait(const WriteWait&) = delete;
    WriteWait& operator=(const WriteWait&) = delete;

   private:
    sqlite3* _db;
  };

  // A write did not reach the file: said once, with what to do, until writes go through again.
  void Refused(std::string_view reason) {
    failure = reason;
    if (failing) return;
    failing = true;
    if (locked)
      Log::Error(fmt::format(
          "Cannot save preferences to {}: another program holds the file locked ({}). The game goes on and keeps "
          "this run's changes in memory; close the program that has the file open and the next save writes them",
          file.string(), reason));
    else
      Log::Error(
          fmt::format("Cannot save preferences to {}: {}. The game goes on and keeps this run's changes in memory; "
                      "make the file and its folder writable or free disk space and the next save writes them, or "
                      "pass another --data-dir",
                      file.string(), reason));
  }

  // --- reading (mutex held) ---

  // The value of the key as this run sees it: pending writes first, then the file.
  std::optional<Cell> Lookup(std::string_view key) const {
    if (auto found = pending.find(key); found != pending.end()) return found->second;
    if (pendingClear || !db) return std::nullopt;
    sqlite3_stmt* statement = select.get();
    StatementUse use(statement);
    BindKey(statement, key);
    int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) Fail("read", key, code);
    return ReadCell(statement);
  }

  // Reads the key through convert(cell, why); a stored value that convert refuses gives the
  // default and one warning per key naming what is stored, or the value and `why` when convert
  // says why (a value of the right kind outside the range asked).
  template <class Result, class Convert>
  Result Read(std::string_view key, Result defaultValue, std::string_view asked, std::string defaultText,
              Convert convert) {
    std::optional<std::string> warning;
    std::optional<Result> value;
    {
      std::lock_guard lock(mutex);
      std::optional<Cell> cell = Lookup(key);
      if (!cell) return defaultValue;
      std::string why;
      value = convert(*cell, why);
      if (!value && warned.emplace(key).second) {
        if (why.empty())
          warning = fmt::format(
              "Preference \"{}\" is stored as kind \"{}\" with {} value, which does not read as {}; using the "
              "default {}",
              key, cell->kind, StorageName(*cell), asked, defaultText);
        else
          warning = fmt::format("Preference \"{}\" holds {}; using the default {}", key, why, defaultText);
      }
    }
    if (warning) Log::Warning(*warning);
    return value ? std::move(*value) : std::move(defaultValue);
  }
};

namespace {

// What is in the store's place, looked at before anything is opened or changed: a store that
// exists but cannot be read would otherwise pass for a new install (and the first save would
// bury the player's progress), and a pipe in its place would block the start for good. Returns
// the file opened for reading, or a closed one when there is none yet.
RegularFile ProbeStore(const std::filesystem::path& file) {
  // SQLite judges the path it resolves (absolute, links followed); a path it refuses would leave
  // every save of every run unwritten.
  std::error_code error;
  const std::string resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(file), error).string();
  if (!error && resolved.size() > kLongestStorePath)
    throw std::runtime_error(fmt::format(
        "The data folder {} has too long a path for the save store: {} characters, where at most {} fit (the "
        "folder's full path, links followed); pass a shorter --data-dir",
        file.parent_path().string(), resolved.size() - file.filename().string().size() - 1,
        kLongestStorePath - file.filename().string().size() - 1));
  RegularFile probe = RegularFile::Open(file, O_RDONLY);
  if (probe.NotRegular() && probe.Kind() == "a folder")
    throw std::runtime_error(
        fmt::format("The preferences file {} is a folder; move it away or pass another --data-dir", file.string()));
  if (probe.NotRegular())
    throw std::runtime_error(
        fmt::format("The saves in {} cannot be read: it is {}, not a regular file; move it "
                    "away or pass another --data-dir",
                    file.string(), probe.Kind()));
  if (!probe.IsOpen() && !probe.Absent())
    throw std::runtime_error(
        fmt::format("The saves in {} cannot be read: {}; nothing was changed. Make the file "
                    "and its folder readable for this user, or pass another --data-dir",
                    file.string(), probe.Problem()));
  // SQLite opens its companions itself, and a pipe there would block it just the same.
  for (std::string_view suffix : {"-wal", "-shm", "-journal"}) {
    std::string side = file.string();
    side += suffix;
    struct stat info {};
    if (::stat(side.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      throw std::runtime_error(
          fmt::format("The save store's companion file {} is not a regular file; move it away or pass another "
                      "--data-dir",
                      side));
  }
  return probe;
}

}  // namespace

void CheckSaveStore(const std::filesystem::path& dataDir) { (void)ProbeStore(dataDir / kFileName); }

PrefsStore::PrefsStore(const std::filesystem::path& dataDir) : _impl(std::make_unique<Impl>()) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error || !std::filesystem::is_directory(dataDir)) {
    // A symbolic link whose target is missing is "there" to the folder's creation, so its own
    // error would only say that the file exists.
    std::error_code linkError;
    const bool danglingLink =
        std::filesystem::is_symlink(dataDir, linkError) && !std::filesystem::exists(dataDir, linkError);
    const std::string why = danglingLink ? fmt::format("it is a symbolic link to {}, which does not exist",
                                                       std::filesystem::read_symlink(dataDir, linkError).string())
                            : error      ? error.message()
                                         : "it is not a folder";
    throw std::runtime_error(
        fmt::format("Cannot create the data folder {} for the preferences: {}; pass a writable folder with --data-dir",
                    dataDir.string(), why));
  }
  Impl& impl = *_impl;
  impl.file = dataDir / kFileName;
  bool existed = false;
  bool empty = false;
  {
    // Closed before SQLite opens the file: closing any descriptor of a file drops the process's
    // POSIX locks on it, SQLite's included.
    const RegularFile probe = ProbeStore(impl.file);
    existed = probe.IsOpen();
    empty = existed && probe.Size() == 0;
  }
  // Another tool's crash can leave the file truncated to nothing; SQLite reads that as an empty
  // database, so the run starts over, and the player is told why their progress is gone.
  if (empty)
    Log::Warning(
        fmt::format("The save store {} was empty (0 bytes); a new game starts and this file becomes the new save store",
                    impl.file.string()));
  try {
    try {
      impl.OpenWritable();
    } catch (const DamagedFile& damaged) {
      impl.Close();
      std::filesystem::path movedTo;
      try {
        movedTo = MoveAside(impl.file);
      } catch (const std::filesystem::filesystem_error& e) {
        impl.canReopen = false;
        throw Unwritable{fmt::format("it is damaged ({}) and cannot be moved aside ({}); move or delete it by hand",
                                     damaged.reason, e.code().message())};
      }
      Log::Error(fmt::format("The preferences file {} was damaged ({}); moved it to {} and started empty preferences",
                             impl.file.string(), damaged.reason, movedTo.string()));
      try {
        impl.OpenWritable();
      } catch (const DamagedFile& again) {
        throw Unwritable{fmt::format("a new file reads as damaged ({}); check the disk", again.reason)};
      }
    }
  } catch (const Unwritable& unwritable) {
    // The game goes on: reads come from what the file holds, writes wait in memory.
    const bool readable = impl.canReopen && existed && impl.OpenReadView();
    if (!readable) impl.Close();
    if (existed && !readable) impl.canReopen = false;
    impl.Refused(unwritable.reason);
  }
}

PrefsStore::~PrefsStore() {
  std::lock_guard lock(_impl->mutex);
  if (_impl->Flush(true)) return;
  // The refusal itself was reported once, with the file; this only says what it cost.
  Log::Warning(fmt::format("{} preference change(s) of this run were not saved (see the error above)",
                           _impl->pending.size() + (_impl->pendingClear ? 1 : 0)));
}

const std::filesystem::path& PrefsStore::Path() const { return _impl->file; }

namespace {
Cell MakeCell(std::string_view kind, decltype(Cell::value) value) { return Cell{std::string(kind), std::move(value)}; }
}  // namespace

void PrefsStore::SetInt(std::string_view key, std::int32_t value) {
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key, MakeCell("int", std::int64_t{value}));
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  return GetInt(key, defaultValue, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t min,
                                std::int32_t max) const {
  if (min > max)
    throw std::invalid_argument(
        fmt::format("Prefs::GetInt(\"{}\"): the range {} to {} is empty; give the lowest value first", key, min, max));
  return _impl->Read(key, defaultValue, "int", fmt::format("{}", defaultValue),
                     [min, max](const Cell& cell, std::string& why) -> std::optional<std::int32_t> {
                       const auto* i = std::get_if<std::int64_t>(&cell.value);
                       if (cell.kind != "int" || i == nullptr) return std::nullopt;
                       if (*i < min || *i > max) {
                         why = fmt::format("{}, which is outside the range {} to {}", *i, min, max);
                         return std::nullopt;
                       }
                       return static_cast<std::int32_t>(*i);
                     });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key,
             std::isnan(value) ? MakeCell("float", std::monostate{}) : MakeCell("float", static_cast<double>(value)));
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  return _impl->Read(key, defaultValue, "float", fmt::format("{}", defaultValue),
                     [](const Cell& cell, std::string&) -> std::optional<float> {
                       const auto* i = std::get_if<std::int64_t>(&cell.value);
                       if (cell.kind == "float") {
                         if (std::holds_alternative<std::monostate>(cell.value))
                           return std::numeric_limits<float>::quiet_NaN();
                         if (const auto* d = std::get_if<double>(&cell.value)) return static_cast<float>(*d);
                         if (i != nullptr) return static_cast<float>(*i);
                       } else if (cell.kind == "int" && i != nullptr) {
                         return static_cast<float>(*i);
                       }
                       return std::nullopt;
                     });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key, MakeCell("string", std::string(value)));
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return _impl->Read(key, std::string(defaultValue), "string", fmt::format("\"{}\"", defaultValue),
                     [](const Cell& cell, std::string&) -> std::optional<std::string> {
                       const auto* s = std::get_if<std::string>(&cell.value);
                       if (cell.kind != "string" || s == nullptr) return std::nullopt;
                       return *s;
                     });
}

void PrefsStore::SetBool(std::string_view key, bool value) {
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key, MakeCell("bool", std::int64_t{value ? 1 : 0}));
}

bool PrefsStore::GetBool(std::string_view key, bool defaultValue) const {
  return _impl->Read(key, defaultValue, "bool", defaultValue ? "true" : "false",
                     [](const Cell& cell, std::string&) -> std::optional<bool> {
                       const auto* i = std::get_if<std::int64_t>(&cell.value);
                       if (cell.kind != "bool" || i == nullptr) return std::nullopt;
                       return *i != 0;
                     });
}

void PrefsStore::SetDateTime(std::string_view key, TimePoint value) {
  std::string text = FormatUtcMillis(value);
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key, MakeCell("datetime", std::move(text)));
}

PrefsStore::TimePoint PrefsStore::GetDateTime(std::string_view key, TimePoint defaultValue) const {
  std::string defaultText;
  try {
    defaultText = FormatUtcMillis(defaultValue);
  } catch (const std::out_of_range&) {
    defaultText = fmt::format("{} ms since 1970", floor<milliseconds>(defaultValue).time_since_epoch().count());
  }
  return _impl->Read(key, defaultValue, "datetime", defaultText,
                     [](const Cell& cell, std::string&) -> std::optional<TimePoint> {
                       const auto* s = std::get_if<std::string>(&cell.value);
                       TimePoint value;
                       if (cell.kind != "datetime" || s == nullptr || !ParseUtcMillis(*s, value)) return std::nullopt;
                       return value;
                     });
}

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(_impl->mutex);
  if (auto found = _impl->pending.find(key); found != _impl->pending.end()) return found->second.has_value();
  if (_impl->pendingClear || !_impl->db) return false;
  sqlite3_stmt* statement = _impl->exists.get();
  StatementUse use(statement);
  Impl::BindKey(statement, key);
  int code = sqlite3_step(statement);
  if (code != SQLITE_ROW && code != SQLITE_DONE) _impl->Fail("look up", key, code);
  return code == SQLITE_ROW;
}

bool PrefsStore::CopyKey(std::string_view from, std::string_view to) {
  std::lock_guard lock(_impl->mutex);
  std::optional<Cell> cell = _impl->Lookup(from);
  if (!cell) return false;
  _impl->Put(to, std::move(cell));
  return true;
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(_impl->mutex);
  _impl->Put(key, std::nullopt);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(_impl->mutex);
  _impl->Clear();
}

void PrefsStore::Save() {
  std::lock_guard lock(_impl->mutex);
  _impl->Flush();
}

void PrefsStore::Group(const std::function<void()>& writes) {
  Impl& impl = *_impl;
  decltype(impl.pending) before;
  bool clearBefore = false;
  {
    std::lock_guard lock(impl.mutex);
    before = impl.pending;
    clearBefore = impl.pendingClear;
    ++impl.groupDepth;
  }
  try {
    writes();
  } catch (...) {
    // The group's writes go; what was waiting before it stays.
    std::lock_guard lock(impl.mutex);
    impl.pending = std::move(before);
    impl.pendingClear = clearBefore;
    --impl.groupDepth;
    throw;
  }
  std::lock_guard lock(impl.mutex);
  if (--impl.groupDepth == 0) impl.Flush();
}

std::vector<std::string> PrefsStore::Keys() const {
  std::lock_guard lock(_impl->mutex);
  std::set<std::string> result;
  if (!_impl->pendingClear && _impl->db) {
    sqlite3_stmt* statement = _impl->keys.get();
    StatementUse use(statement);
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      result.emplace(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    if (code != SQLITE_DONE) _impl->Fail("list", "*", code);
  }
  for (const auto& [key, cell] : _impl->pending) {
    if (cell)
      result.insert(key);
    else
      result.erase(key);
  }
  return {result.begin(), result.end()};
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
