// Prefs: the saved-preferences store, one SQLite database (<dataDir>/prefs.sqlite3) of typed values,
// every write its own committed transaction. PrefsStore is the instance; Prefs is the static facade
// the game calls. Depends on sqlite3 and Log. Main thread by design; the store is locked, so any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A typed key-value store over a single table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value),
// kind being "int", "float", "string", "bool" or "datetime". Other tools read this file: keep the shape.
// A Get of a key that is missing or stored as another kind returns the default, except GetFloat,
// which also reads an int-kind value (converted); a stored value that does not read as the kind
// asked is logged as a warning naming the key, what is stored and the default, once per key until
// the key is written again.
// A file that refuses writes (read-only file or folder, full disk, another program's lock) never
// stops or stalls the game: the values stay in memory for the run and read back, the failure is
// logged once with the path and what to do, and every later write or Save retries until the file
// takes them.
class PrefsStore {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Opens or creates <dataDir>/prefs.sqlite3 (creating the folder). A damaged file is moved aside
  // to prefs.sqlite3.damaged-<UTC time>, logged as an error, and an empty store starts. A file that
  // can be read but not written is read, and writes wait in memory; an empty (0-byte) file is
  // logged as a warning and becomes the new store. Throws std::runtime_error when the folder
  // cannot be created, or for what CheckSaveStore refuses.
  explicit PrefsStore(const std::filesystem::path& dataDir);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // The database file.
  [[nodiscard]] const std::filesystem::path& Path() const;

  // Setters replace any value of the key, whatever its kind, and commit before returning; when the
  // file refuses the write, the value is kept in memory (see above) and the call still returns.
  void SetInt(std::string_view key, std::int32_t value);
  // A wider INTEGER (written by another tool) reads as the default, with the warning below.
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  // As GetInt, and a stored int outside [min, max] reads as the default with one warning naming
  // the key, the value and the default (as a value of another kind does).
  // std::invalid_argument when min > max.
  [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t min,
                                    std::int32_t max) const;
  // NaN is stored as NULL (SQLite has no NaN) and reads back as NaN.
  void SetFloat(std::string_view key, float value);
  // Reads float-kind values and int-kind values (converted to float).
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // Stored as INTEGER 0 or 1.
  void SetBool(std::string_view key, bool value);
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
  // Stored as ISO 8601 UTC text with milliseconds ("2026-12-27T14:05:00.123Z"); the time is
  // rounded down to the millisecond. Throws std::out_of_range outside the years 0000-9999.
  void SetDateTime(std::string_view key, TimePoint value);
  // A datetime-kind value whose text does not parse gives the default.
  [[nodiscard]] TimePoint GetDateTime(std::string_view key, TimePoint defaultValue = {}) const;

  // True when the key holds a value of any kind.
  [[nodiscard]] bool HasKey(std::string_view key) const;
  // Writes to `to` the value of `from` exactly as stored, its kind and bytes whatever they are
  // (a value another tool left that no Get reads included), replacing any value of `to`; false,
  // with `to` untouched, when `from` holds no value.
  bool CopyKey(std::string_view from, std::string_view to);
  // Removes the key; an absent key is ignored.
  void DeleteKey(std::string_view key);
  // Removes every key.
  void DeleteAll();
  // The game's explicit save points: every write is already committed, so this only retries the
  // writes the file refused earlier.
  void Save();
  // Runs `writes` (calls of this store's setters) as one transaction: they are committed
  // together when it returns, and none of them when it throws (the exception goes on). A group
  // started inside a group is part of the outer one. Meant for the main thread: a write from
  // another thread while a group runs joins the group.
  void Group(const std::function<void()>& writes);
  // All keys, sorted by their bytes.
  [[nodiscard]] std::vector<std::string> Keys() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

// The static face the game calls (Prefs::GetInt("JV_Money", 0)); forwards to the current store,
// which the engine sets once it has opened one. Throws std::logic_error when none is set.
class Prefs {
 public:
  using TimePoint = PrefsStore::TimePoint;

  // The store calls go to; nullptr detaches. The store is borrowed: detach before destroying it.
  static void SetCurrent(PrefsStore* store);
  // The current store; throws std::logic_error when none is set.
  [[nodiscard]] static PrefsStore& Current();
  [[nodiscard]] static bool HasCurrent();

  // Sets a store as current for a scope and restores the previous one after (tests, start-up).
  class Scope {
   public:
    explicit Scope(PrefsStore& store);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    PrefsStore* _previous;
  };

  // Forwarders with the semantics of the PrefsStore members of the same name.
  static void SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }
  [[nodiscard]] static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
    return Current().GetInt(key, defaultValue);
  }
  [[nodiscard]] static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue, std::int32_t min,
                                           std::int32_t max) {
    return Current().GetInt(key, defaultValue, min, max);
  }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Current().GetFloat(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Current().GetString(key, defaultValue);
  }
  static void SetBool(std::string_view key, bool value) { Current().SetBool(key, value); }
  [[nodiscard]] static bool GetBool(std::string_view key, bool defaultValue = false) {
    return Current().GetBool(key, defaultValue);
  }
  static void SetDateTime(std::string_view key, TimePoint value) { Current().SetDateTime(key, value); }
  [[nodiscard]] static TimePoint GetDateTime(std::string_view key, TimePoint defaultValue = {}) {
    return Current().GetDateTime(key, defaultValue);
  }
  [[nodiscard]] static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static bool CopyKey(std::string_view from, std::string_view to) { return Current().CopyKey(from, to); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static void Save() { Current().Save(); }
  static void Group(const std::function<void()>& writes) { Current().Group(writes); }
  [[nodiscard]] static std::vector<std::string> Keys() { return Current().Keys(); }
};

// Checks, changing nothing, that <dataDir>/prefs.sqlite3 is absent or a regular file this process
// can read, that its full path fits SQLite's limit, and that its SQLite companions are no pipes or
// devices. Throws std::runtime_error naming the file and why ("Permission denied", "it is a named
// pipe (FIFO)", a folder, a path too long) otherwise: such a data folder cannot be used, as a new
// store there would hide the saves it holds, or never take one.
void CheckSaveStore(const std::filesystem::path& dataDir);

// ISO 8601 UTC text with milliseconds, as stored for datetime values ("2026-12-27T14:05:00.123Z").
// Throws std::out_of_range outside the years 0000-9999.
[[nodiscard]] std::string FormatUtcMillis(std::chrono::system_clock::time_point value);
// Parses "YYYY-MM-DDTHH:MM:SS[.fraction]Z" (fraction digits past milliseconds are dropped);
// false when the text is not such a time or names one the system clock cannot hold (before
// 1677-09-21 or after 2262-04-11).
[[nodiscard]] bool ParseUtcMillis(std::string_view text, std::chrono::system_clock::time_point& out);

}  // namespace engine
