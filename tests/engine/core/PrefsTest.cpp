// Tests of the SQLite save store: typed round trips, defaults, the file shape other tools read,
// repair of damaged files and survival of a killed writer. Uses the sqlite3 C API, fork and pipes;
// each test works in its own temporary folder.
#include "engine/core/Prefs.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/StoredPrefsRow.h"

namespace {

using engine::PrefsStore;
using ::testing::HasSubstr;
using namespace std::chrono;
namespace fs = std::filesystem;

// The root folder exists when a test body starts but `_dir` does not, so a test that plants a file
// or link where the store goes has to create the folder or the link itself. Keeping the store one
// level below the root leaves room for neighbours such as link targets and plain files, and lets a
// test take permissions away from `_dir` while its parent stays usable.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in the buffer it is given, so it needs a writable
    // string and not a temporary. After the call the same string holds the real path, which is why
    // it is assigned to the root only afterwards.
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _root = pattern;
    _dir = _root / "data";  // not created: the store must make it
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown and turning
    // into a second failure that hides the first.
    std::error_code error;
    fs::remove_all(_root, error);
  }

  fs::path File() const { return _dir / "prefs.sqlite3"; }

  // Matches by prefix because the rest of the name is left to the store. The folder has to exist,
  // since directory_iterator throws on a missing one.
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(_dir))
      if (entry.path().filename().string().starts_with("prefs.sqlite3.damaged-")) found.push_back(entry.path());
    return found;
  }

  fs::path _root;
  fs::path _dir;
};

// One row as another tool sees it.
struct RawRow {
  // Stays empty when the key has no row, which is how a test checks that a deletion reached the
  // file.
  std::string kind;
  std::string type;  // typeof(value)
  std::string text;  // value as text
};

// Reads through its own read-only connection, so the result is what has been committed to the file
// and not what an open store still holds in memory. Tests compare the two to tell a waiting write
// from a saved one. A key without a row gives a RawRow of three empty strings, while an SQL NULL
// value gives "<null>".
RawRow ReadRaw(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT kind, typeof(value), CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1,
                               &statement, nullptr),
            SQLITE_OK);
  // Parameters count from 1, while the result columns read below count from 0. SQLITE_TRANSIENT
  // makes SQLite take its own copy of the key.
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  RawRow row;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    // Copies the column into a std::string at once, because SQLite's pointer dies when the
    // statement is finalized. It returns a null pointer for an SQL NULL, from which a std::string
    // must not be built.
    auto text = [&](int i) {
      const unsigned char* t = sqlite3_column_text(statement, i);
      return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string("<null>");
    };
    row = {text(0), text(1), text(2)};
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return row;
}

// Opens with sqlite3_open, which creates a missing file, so it can build a file from scratch as
// well as add rows to one the store made. The folder must exist already. The ASSERT leaves just
// this helper, not the calling test.
void ExecRaw(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Binary and unparsed, so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string and no error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A whole number of milliseconds, the finest step the stored text keeps, so the value compares
// equal after a round trip. As text it is 2026-12-27T14:05:00.123Z.
const system_clock::time_point kSomeTime = sys_days{2026y / 12 / 27} + 14h + 5min + 123ms;

TEST_F(PrefsTest, EveryKindRoundTripsAndSurvivesReopening) {
  static constexpr char kBytes[] = "line\nwith \"quotes\", a \0 NUL and \xD0\x96";
  // The length is given explicitly because the literal has a NUL in the middle: built from the
  // bare pointer, the string would end there and the test would no longer cover the bytes after
  // it. The 1 taken off is the literal's own terminator.
  const std::string bytes(kBytes, sizeof kBytes - 1);
  {
    // This store is closed at the end of the block, so the reads further down come from the file
    // through a second store and not from anything the first one remembered.
    PrefsStore prefs(_dir);
    prefs.SetInt("int", -123456789);
    prefs.SetInt("intMax", std::numeric_limits<int32_t>::max());
    prefs.SetFloat("float", 0.1f);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetString("string", bytes);
    prefs.SetString("empty", "");
    prefs.SetBool("bool", true);
    prefs.SetDateTime("datetime", kSomeTime + 999us);  // below a millisecond is dropped
    // A time before 1970 is a negative count from the epoch, where division that rounds toward
    // zero would pick the wrong second. Its 40.005 seconds have to come back exactly.
    prefs.SetDateTime("early", sys_days{1969y / 7 / 20} + 20h + 17min + 40s + 5ms);
  }
  PrefsStore prefs(_dir);
  EXPECT_EQ(prefs.GetInt("int", 1), -123456789);
  EXPECT_EQ(prefs.GetInt("intMax"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(prefs.GetFloat("float", 1.0f), 0.1f);
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan", 1.0f)));
  EXPECT_EQ(prefs.GetString("string", "x"), bytes);
  EXPECT_EQ(prefs.GetString("empty", "x"), "");
  EXPECT_TRUE(prefs.GetBool("bool", false));
  EXPECT_EQ(prefs.GetDateTime("datetime"), kSomeTime);
  EXPECT_EQ(prefs.GetDateTime("early"), system_clock::time_point(sys_days{1969y / 7 / 20} + 20h + 17min + 40s + 5ms));
  // Keys come back sorted, not in the order they were written: "int" was set first and is listed
  // sixth.
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"bool", "datetime", "early", "empty", "float", "int", "intMax",
                                                    "nan", "string"}));
}

TEST_F(PrefsTest, ADataFolderThatIsALinkToNothingIsRefusedSayingSo) {
  fs::create_directories(_root);
  // The link's target is left out on purpose. Creating folders through the link could bring it
  // into being, so the last check of this test makes sure the refusal left nothing at the target.
  fs::create_symlink(_root / "gone", _dir);
  try {
    PrefsStore prefs(_dir);
    FAIL() << "a link to nothing was taken as the data folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is a symbolic link to"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(_root / "gone"));
}

TEST_F(PrefsTest, MissingKeysAndOtherKindsGiveTheDefault) {
  PrefsStore prefs(_dir);
  prefs.SetInt("int", 7);
  prefs.SetFloat("float", 2.5f);
  prefs.SetString("string", "12");
  prefs.SetBool("bool", true);
  prefs.SetDateTime("datetime", kSomeTime);
  const system_clock::time_point fallback = sys_days{2000y / 1 / 1};

  // The list for a getter leaves out the kind it reads, and the one for GetFloat leaves out "int"
  // as well, because that pair converts. The defaults differ from the stored values, so a
  // conversion that slipped through would show: "string" holds "12", which must not read as the
  // int 12.
  for (const char* key : {"missing", "float", "string", "bool", "datetime"})
    EXPECT_EQ(prefs.GetInt(key, -1), -1) << key;
  for (const char* key : {"missing", "string", "bool", "datetime"}) EXPECT_EQ(prefs.GetFloat(key, -1.0f), -1.0f) << key;
  for (const char* key : {"missing", "int", "float", "bool", "datetime"})
    EXPECT_EQ(prefs.GetString(key, "dflt"), "dflt") << key;
  for (const char* key : {"missing", "int", "float", "string", "datetime"})
    EXPECT_TRUE(prefs.GetBool(key, true)) << key;
  for (const char* key : {"missing", "int", "float", "string", "bool"})
    EXPECT_EQ(prefs.GetDateTime(key, fallback), fallback) << key;

  // The one documented conversion: an int reads as a float.
  EXPECT_EQ(prefs.GetFloat("int", -1.0f), 7.0f);
  // A later Set of another kind replaces the kind too.
  prefs.SetString("int", "seven");
  // The key held the int 7 before. Neither that old value nor a parse of "seven" may come back, so
  // the default -1 is expected.
  EXPECT_EQ(prefs.GetInt("int", -1), -1);
  EXPECT_EQ(prefs.GetString("int"), "seven");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
  PrefsStore prefs(_dir);
  prefs.SetInt("a", 1);
  prefs.SetString("b", "2");
  prefs.SetBool("c", false);
  EXPECT_TRUE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("c"));
  // Keys are case-sensitive: "a" exists and "A" does not.
  EXPECT_FALSE(prefs.HasKey("A"));

  prefs.DeleteKey("a");
  // Deleting a key that was never stored is allowed and changes nothing.
  prefs.DeleteKey("never-there");
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a", 5), 5);
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"b", "c"}));

  prefs.DeleteAll();
  EXPECT_TRUE(prefs.Keys().empty());
  EXPECT_FALSE(prefs.HasKey("b"));
  prefs.SetInt("a", 3);  // still usable
  EXPECT_EQ(prefs.GetInt("a"), 3);
}

TEST_F(PrefsTest, KeysWithQuotesAndSqlMetacharactersAreJustKeys) {
  // The value stored under a key is its index here, so two keys that were mixed up or folded into
  // one would read back the wrong number. The list includes the empty string, which is a valid
  // key, and one outside ASCII.
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "a'); DROP TABLE prefs; --", "%", "_", "semi;colon", "back\\slash", "?1", "", "Ж ключ"};
  {
    PrefsStore prefs(_dir);
    prefs.SetInt("plain", 99);
    for (size_t i = 0; i < keys.size(); ++i) prefs.SetInt(keys[i], static_cast<int32_t>(i));
  }
  PrefsStore prefs(_dir);
  EXPECT_EQ(prefs.GetInt("plain"), 99);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(prefs.HasKey(keys[i])) << keys[i];
    EXPECT_EQ(prefs.GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];
  }
  // If stored keys were matched as patterns, the key "%" would match "it", and deleting "%" below
  // would take "_" and the others with it.
  EXPECT_FALSE(prefs.HasKey("it"));  // '%' and '_' are not patterns
  prefs.DeleteKey("%");
  EXPECT_TRUE(prefs.HasKey("_"));
  // Ten keys from the list plus "plain" make eleven, and the one deletion brings that back to ten,
  // which happens to be the size of the list.
  EXPECT_EQ(prefs.Keys().size(), keys.size());
}

TEST_F(PrefsTest, FileHasTheTableShapeOtherToolsRead) {
  PrefsStore prefs(_dir);
  prefs.SetInt("money", 1500);
  prefs.SetFloat("volume", 0.75f);
  prefs.SetString("name", "Ann");
  prefs.SetBool("music", true);
  prefs.SetBool("sound", false);
  prefs.SetDateTime("last", kSomeTime);

  struct Case {
    const char* key;
    RawRow expected;
  };
  // Expected kind, SQLite storage class and text for a key. The kind column carries what the
  // storage class cannot: an int and a bool are both stored as integer, a string and a datetime
  // both as text.
  const Case cases[] = {
      {"money", {"int", "integer", "1500"}}, {"volume", {"float", "real", "0.75"}},
      {"name", {"string", "text", "Ann"}},   {"music", {"bool", "integer", "1"}},
      {"sound", {"bool", "integer", "0"}},   {"last", {"datetime", "text", "2026-12-27T14:05:00.123Z"}},
  };
  for (const Case& c : cases) {  // read through a second connection while the store is open
    RawRow row = ReadRaw(File(), c.key);
    EXPECT_EQ(row.kind, c.expected.kind) << c.key;
    EXPECT_EQ(row.type, c.expected.type) << c.key;
    EXPECT_EQ(row.text, c.expected.text) << c.key;
  }

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // group_concat joins the definitions of all tables into one text, so an additional table fails
  // the comparison just as a changed column does. SQLite keeps the CREATE statement as it was
  // written, which makes this sensitive even to spacing.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(sql, ';') FROM sqlite_schema WHERE type = 'table'", -1,
                               &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
               "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)");
  sqlite3_finalize(statement);
  // Write-ahead logging is recorded in the database file itself, so a separate connection can
  // report it. Other tests rely on this mode to read the file while a writer holds it.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(PrefsTest, ValuesWrittenByOtherToolsAreReadLeniently) {
  { PrefsStore prefs(_dir); }
  // The store above was opened and closed just to create the file and its table. The rows are then
  // added behind its back, in shapes its own setters do not produce.
  ExecRaw(File(),
          "INSERT INTO prefs VALUES('big', 'int', 9999999999), ('small', 'int', -9999999999),"
          "('whole', 'float', 3), ('noms', 'datetime', '2026-12-27T14:05:00Z'),"
          "('nanos', 'datetime', '2026-12-27T14:05:00.123456789Z'), ('bad', 'datetime', '2026-02-30T00:00:00.000Z'),"
          "('odd', 'int', 'text in an int'), ('weird', 'colour', 'red'),"
          "('ancient', 'datetime', '0000-01-01T00:00:00.000Z')");
  PrefsStore prefs(_dir);
  // Cut to 32 bits, a wider integer would be some other number than the one stored.
  EXPECT_EQ(prefs.GetInt("big", 5), 5);
  // Cut to 32 bits, 9999999999 would read as 1410065407 and its negative as -1410065407, both of
  // which look like real values. The caller's default is returned instead.
  EXPECT_EQ(prefs.GetInt("small", 6), 6);
  EXPECT_EQ(prefs.GetFloat("whole"), 3.0f);
  // A time without a fraction is accepted as .000, which is 123 milliseconds before the constant.
  EXPECT_EQ(prefs.GetDateTime("noms"), kSomeTime - 123ms);
  // Digits past the third are dropped, not rounded: .123456789 reads as .123.
  EXPECT_EQ(prefs.GetDateTime("nanos"), kSomeTime);
  // The text is well formed but February has no 30th day, so it gives the default and does not
  // roll over into March.
  EXPECT_EQ(prefs.GetDateTime("bad", kSomeTime), kSomeTime);
  // A year the text allows but the clock cannot hold.
  EXPECT_EQ(prefs.GetDateTime("ancient", kSomeTime), kSomeTime);
  EXPECT_EQ(prefs.GetInt("odd", 4), 4);
  EXPECT_EQ(prefs.GetString("weird", "dflt"), "dflt");
  EXPECT_TRUE(prefs.HasKey("weird"));
}

// A value moved aside must come back as it was stored: a blob read as a text gave an empty text,
// so a copy through GetString and SetString lost the bytes.
TEST_F(PrefsTest, CopyKeyKeepsTheValueExactlyAsStoredWhateverItsKindAndStorage) {
  { PrefsStore prefs(_dir); }
  // One row for each way a value and its kind can disagree or be hard to carry through a typed
  // getter: a blob under "string", a NULL under "bool", a real under "int", a text with a NUL
  // inside, and a kind the store does not know.
  ExecRaw(File(),
          "INSERT INTO prefs VALUES('blob', 'string', x'00ff00'), ('empty blob', 'string', x''),"
          "('null', 'bool', NULL), ('real in an int', 'int', 2.5), ('text', 'string', 'a'||char(0)||'b'),"
          "('odd kind', 'colour', 7)");
  auto stored = [&](const std::string& key) { return ::railwarden::testing::StoredPrefsRow(File(), key); };
  const char* keys[] = {"blob", "empty blob", "null", "real in an int", "text", "odd kind"};
  {
    PrefsStore prefs(_dir);
    // Puts a value under one of the copy targets first, so the loop also covers a copy that has to
    // replace an existing row.
    prefs.SetString("blob copy", "to be replaced");
    for (const char* key : keys) EXPECT_TRUE(prefs.CopyKey(key, std::string(key) + " copy")) << key;
  }
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(stored(std::string(key) + " copy"), stored(key));
  }
  // Spelled out because the loop above merely compares two reads with each other, and would still
  // pass if both were wrong in the same way.
  EXPECT_EQ(stored("blob copy"), "string blob 00FF00");
  EXPECT_EQ(stored("empty blob copy"), "string blob ");

  // Nothing to copy leaves the target alone; a write not yet in the file is copied as read.
  PrefsStore prefs(_dir);
  prefs.SetInt("target", 3);
  EXPECT_FALSE(prefs.CopyKey("absent", "target"));
  EXPECT_EQ(prefs.GetInt("target"), 3);
  prefs.Group([&] {
    prefs.SetInt("grouped", 12);
    EXPECT_TRUE(prefs.CopyKey("grouped", "target"));
  });
  // The target held 3 before the group. It now holds 12, so the copy took the value set earlier in
  // the same group.
  EXPECT_EQ(prefs.GetInt("target"), 12);
}

TEST(PrefsDateTimeTest, TextIsIsoUtcWithMillisecondsAndRejectsMalformedText) {
  EXPECT_EQ(engine::FormatUtcMillis(kSomeTime), "2026-12-27T14:05:00.123Z");
  EXPECT_EQ(engine::FormatUtcMillis(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
  // One millisecond before the epoch must borrow from the second, the minute and the day. Rounding
  // toward zero would give 1970-01-01 with a negative fraction.
  EXPECT_EQ(engine::FormatUtcMillis(system_clock::time_point{} - 1ms), "1969-12-31T23:59:59.999Z");
  system_clock::time_point out;
  // Each text breaks a single rule: empty, no time, no Z, a dot without digits, a space in place
  // of the T, month 13, hour 24, something after the Z, and a sign where a digit of the year
  // belongs. The last one catches a number parser that accepts a leading plus.
  for (const char* bad :
       {"", "2026-12-27", "2026-12-27T14:05:00.123", "2026-12-27T14:05:00.Z", "2026-12-27 14:05:00.123Z",
        "2026-13-01T00:00:00Z", "2026-12-27T24:00:00Z", "2026-12-27T14:05:00.123Zx", "+026-12-27T14:05:00Z"})
    EXPECT_FALSE(engine::ParseUtcMillis(bad, out)) << bad;
}

TEST(PrefsDateTimeTest, ReadsOnlyTimesTheClockHolds) {
  // The clock counts nanoseconds in 64 bits from 1970: its first and last whole milliseconds.
  const system_clock::time_point first = ceil<milliseconds>(system_clock::time_point::min());
  const system_clock::time_point last = floor<milliseconds>(system_clock::time_point::max());
  struct Case {
    const char* text;
    std::optional<system_clock::time_point> reads;
  };
  // The first two pairs sit right at the edges: .146 is the first millisecond that fits and .145
  // is refused, .854 is the last and .855 is refused. The years 0000 and 9999 lie far outside,
  // where an unchecked conversion would wrap round to some other date.
  const Case cases[] = {
      {"1677-09-21T00:12:43.146Z", first},        {"2262-04-11T23:47:16.854Z", last},
      {"1677-09-21T00:12:43.145Z", std::nullopt}, {"2262-04-11T23:47:16.855Z", std::nullopt},
      {"0000-01-01T00:00:00Z", std::nullopt},     {"9999-12-31T23:59:59.999Z", std::nullopt},
  };
  for (const Case& c : cases) {
    system_clock::time_point out{};
    EXPECT_EQ(engine::ParseUtcMillis(c.text, out), c.reads.has_value()) << c.text;
    if (c.reads) {
      EXPECT_EQ(out, *c.reads) << c.text;
    }
  }
}

TEST_F(PrefsTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage",
       [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary);
         // Writes 512 times 15 characters, 7680 bytes, so the file is long enough to hold a
         // database header but does not start with one.
         for (int i = 0; i < 512; ++i) out << "not a database ";
       }},
      {"wrong table shape", [](const fs::path& file) { ExecRaw(file, "CREATE TABLE prefs(name, score INTEGER)"); }},
      {"corrupt page",
       [](const fs::path& file) {
         ExecRaw(file,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                 "INSERT INTO prefs SELECT 'key' || i, 'string', hex(randomblob(40)) FROM n;");
         // Scribble over the pages after the schema page: their b-tree headers become nonsense.
         std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
         // Skips the first 4096-byte page and overwrites the next four. The header and the schema
         // stay readable, so the file opens normally and the damage shows when the table itself is
         // read. That makes this the case that a check of the header alone would miss.
         io.seekp(4096);
         for (int i = 0; i < 4096 * 4; ++i) io.put(static_cast<char>(0xA5));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from an empty folder keeps the copies of an earlier case out of the count of
    // exactly one below.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    c.make(File());
    // Taken before a store touches the file, because the copy set aside must hold the damaged
    // bytes unchanged for anyone who wants to rescue them.
    const std::string original = ReadFile(File());

    engine::ScopedLogCapture log;
    {
      PrefsStore prefs(_dir);
      // In the corrupt page case "key1" was in the file, so finding it here would mean that the
      // store went on using the damaged table.
      EXPECT_FALSE(prefs.HasKey("key1"));
      prefs.SetInt("after", 5);
      EXPECT_EQ(prefs.GetInt("after"), 5);
    }
    std::vector<fs::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), original);
    ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, copies[0].string())) << log->entries[0].text;
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "damaged"));

    // The second opening must find an ordinary store: the value saved after the repair is there
    // and nothing is reported as damaged again.
    log->Clear();
    PrefsStore reopened(_dir);
    EXPECT_EQ(reopened.GetInt("after"), 5);
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  }
}

TEST_F(PrefsTest, AnUnusableFolderIsAClearException) {
  fs::create_directories(_root);
  // The stream is a temporary that closes at the end of the statement. A folder cannot be made
  // below a regular file whoever runs the test, so this works for root too.
  std::ofstream(_root / "plain-file") << "x";
  try {
    PrefsStore prefs(_root / "plain-file" / "data");
    FAIL() << "opened a store under a regular file";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr((_root / "plain-file" / "data").string()));
    EXPECT_THAT(e.what(), HasSubstr("--data-dir"));
  }
  // The file's place taken by a folder: not damage to move aside, but an unusable data folder.
  fs::create_directories(File());
  EXPECT_THROW(PrefsStore prefs(_dir), std::runtime_error);
  // The folder must still be in its place. Had it been treated as a damaged file, it would have
  // been renamed.
  EXPECT_TRUE(fs::is_directory(File()));
}

// A data folder path exactly `length` characters long under `root`, in segments a file name
// can hold.
fs::path FolderOfLength(const fs::path& root, size_t length) {
  // Adds segments of at most 200 characters until the length is met. From a root of 30 characters
  // to 490, the path grows to 231, then 432, and the last segment has 490 - 432 - 1 = 57
  // characters, the 1 being its slash. A root already that long is returned as it is.
  std::string path = root.string();
  while (path.size() < length) path += "/" + std::string(std::min<size_t>(200, length - path.size() - 1), 'd');
  return path;
}

TEST_F(PrefsTest, ADataFolderWhosePathTheStoreCannotTakeIsRefusedBeforeAnythingIsMade) {
  // 490 characters and "/prefs.sqlite3-journal" are SQLite's 512; one more and no save would
  // ever be written.
  const fs::path longest = FolderOfLength(_root, 490);
  {
    PrefsStore prefs(longest);
    prefs.SetInt("JV_Money", 25);
  }
  // Opens the file a second time to show that the longest accepted path really saves and does not
  // just keep values in memory.
  EXPECT_EQ(PrefsStore(longest).GetInt("JV_Money"), 25);

  const fs::path tooLong = FolderOfLength(_root, 491);
  fs::create_directories(_root / "short");
  fs::create_directories(tooLong);
  // The link's own path is short but leads to the folder of 491 characters. The message has to
  // name 491 for both, so the length that counts is that of the resolved path.
  fs::create_symlink(tooLong, _root / "short" / "link");
  for (const fs::path& folder : {tooLong, _root / "short" / "link"}) {
    SCOPED_TRACE(folder.string().substr(0, 60));
    try {
      engine::CheckSaveStore(folder);
      FAIL() << "a data folder too long for the store was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), HasSubstr("too long a path for the save store: 491 characters, where at most 490 fit"));
      EXPECT_THAT(e.what(), HasSubstr("--data-dir"));
    }
    EXPECT_THROW(PrefsStore prefs(folder), std::runtime_error);
    // The folder exists beforehand, so a missing file shows that the refusal came before the store
    // made anything in it.
    EXPECT_FALSE(fs::exists(tooLong / "prefs.sqlite3"));
  }
}

TEST_F(PrefsTest, AFileAnotherProgramHoldsLockedTakesWritesWithoutStallingAndGetsThemOnceFreed) {
  PrefsStore prefs(_dir);
  prefs.SetInt("JV_Money", 10);
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
  // With write-ahead logging this lock keeps other writers out but lets readers in, which is why
  // the file can still be read below while it is held.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  engine::ScopedLogCapture log;
  // A coin's worth of writes per frame for a few seconds of play: each once waited two seconds.
  const auto start = steady_clock::now();
  for (int money = 11; money <= 200; ++money) prefs.SetInt("JV_Money", money);
  prefs.Save();
  // The limit covers all 190 writes and the Save together, so waiting even a few hundredths of a
  // second on each write would go past it.
  EXPECT_LT(steady_clock::now() - start, 2s);
  EXPECT_EQ(prefs.GetInt("JV_Money"), 200);
  // The last value committed before the lock was taken. The store answers 200 from memory while
  // the file still says 10.
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "10");
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_THAT(log->entries[0].text, HasSubstr("another program holds the file locked"));
  EXPECT_THAT(log->entries[0].text, HasSubstr(File().string()));

  ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(holder);
  // Sets a different key on purpose: the waiting 200 must reach the file along with this write,
  // without being set again.
  prefs.SetInt("JV_CurrentLevel", 3);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "saved to " + File().string() + " again"));
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "200");
  EXPECT_EQ(ReadRaw(File(), "JV_CurrentLevel").text, "3");
}

TEST_F(PrefsTest, TheLastSaveWaitsForALockReleasedSoonAfter) {
  // Declared before the store so that it outlives it, since the warning this test rules out would
  // be logged while the store is being destroyed.
  engine::ScopedLogCapture log;
  sqlite3* holder = nullptr;
  {
    PrefsStore prefs(_dir);
    prefs.SetInt("JV_Money", 10);
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    prefs.SetInt("JV_Money", 20);
    // The program lets go while the store closes.
    std::thread release([holder] {
      std::this_thread::sleep_for(300ms);
      sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Detached because a join here would wait for the lock to be released before the store starts
    // to close. The store's destructor runs at the end of this block, while the thread is still
    // asleep, and has to wait out the 300 milliseconds itself.
    release.detach();
  }
  sqlite3_close(holder);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "20");
}

TEST_F(PrefsTest, StaticFacadeForwardsToTheCurrentStoreAndRefusesWithoutOne) {
  // A precondition: a store left current by an earlier test would answer the call below, and
  // nothing would be thrown.
  ASSERT_FALSE(engine::Prefs::HasCurrent());
  EXPECT_THAT([] { (void)engine::Prefs::GetInt("JV_Money", 0); },
              ::testing::ThrowsMessage<std::logic_error>(HasSubstr("SetCurrent")));
  PrefsStore prefs(_dir);
  {
    engine::Prefs::Scope scope(prefs);
    engine::Prefs::SetInt("JV_Money", 250);
    EXPECT_EQ(engine::Prefs::GetInt("JV_Money", 0), 250);
    EXPECT_TRUE(engine::Prefs::HasKey("JV_Money"));
  }
  EXPECT_FALSE(engine::Prefs::HasCurrent());
  // Read from the store itself, after the scope has ended, to show that the static call wrote to
  // this store and the value outlives the scope.
  EXPECT_EQ(prefs.GetInt("JV_Money"), 250);
}

TEST_F(PrefsTest, ConcurrentWritersDoNotCorruptTheStore) {
  PrefsStore prefs(_dir);
  constexpr int kThreads = 4, kWrites = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&prefs, t] {
      // The thread reads its neighbour's keys while they are being written. Whether a key is there
      // yet depends on timing, so that result is thrown away and the values are checked after the
      // joins.
      for (int i = 0; i < kWrites; ++i) {
        prefs.SetString(fmt::format("t{}-{}", t, i), fmt::format("value {} {}", t, i));
        (void)prefs.GetString(fmt::format("t{}-{}", (t + 1) % kThreads, i));
      }
    });
  for (auto& thread : threads) thread.join();
  // Thread and index are both part of the key, so no two writes share one: 4 threads with 40
  // writes give 160 keys, and a lost write shows as a smaller count.
  EXPECT_EQ(prefs.Keys().size(), static_cast<size_t>(kThreads * kWrites));
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kWrites; ++i)
      EXPECT_EQ(prefs.GetString(fmt::format("t{}-{}", t, i)), fmt::format("value {} {}", t, i));
}

TEST_F(PrefsTest, AKilledWriterLosesNothingItReported) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child keeps just the writing end and the parent just the reading end.
    close(fds[0]);
    try {
      PrefsStore prefs(_dir);
      for (int32_t i = 1; i < 1'000'000; ++i) {
        // These are two separate commits, "k" before "s", and the number is reported after both. A
        // kill in between leaves "k" one ahead of "s", which the checks at the end allow for.
        prefs.SetInt("k", i);
        prefs.SetString("s", fmt::format("v{}", i));
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
    } catch (...) {
      // _exit leaves without running destructors or exit handlers, so the forked copy neither
      // removes the parent's temporary folder nor goes on with the rest of the tests.
      _exit(2);
    }
    _exit(0);
  }
  // Without this the parent would hold a writing end open itself, and the draining loop after the
  // kill would never see the end of the pipe.
  close(fds[1]);
  int32_t last = 0;
  int32_t value = 0;
  while (last < 25 && read(fds[0], &value, sizeof value) == sizeof value) last = value;
  ASSERT_GE(last, 25) << "the writer stopped early";
  // SIGKILL cannot be caught, so the store in the child gets no chance to close or flush anything.
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // Reports sent before the kill but not read yet still count.
  while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
  close(fds[0]);

  engine::ScopedLogCapture log;
  PrefsStore prefs(_dir);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
  // The child may have committed one more write after its last report.
  int32_t k = prefs.GetInt("k");
  // If 40 was the last report, "k" must be 40 or 41. A smaller number would be a lost write that
  // had been reported, and a larger one is impossible because the child reports before it starts
  // the next round.
  EXPECT_GE(k, last);
  EXPECT_LE(k, last + 1);
  std::string s = prefs.GetString("s");
  EXPECT_TRUE(s == fmt::format("v{}", last) || s == fmt::format("v{}", last + 1)) << s << " after " << last;
}

}  // namespace

namespace {

// A full disk for this process, root included: no regular file may be written past `bytes` while
// it lives (writes fail with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
 public:
  // The signal is ignored before the limit goes down, because in the other order a write in
  // between could end the process. Just the soft limit is lowered: the hard one stays, so an
  // unprivileged process can raise it again. The limit holds for the whole process, including
  // files that are already open.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &_saved);
    _handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Undone in reverse: the limit goes back up before the old handler returns.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &_saved);
    signal(SIGXFSZ, _handler);
  }
  // A copy would restore the limit a second time, possibly while another object still relies on
  // it.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit _saved{};
  sighandler_t _handler;
};

TEST_F(PrefsTest, AStoredValueOfAnotherKindReadsAsTheDefaultWithOneWarningNamingIt) {
  { PrefsStore prefs(_dir); }
  ExecRaw(File(),
          "INSERT INTO prefs VALUES('JV_Money', 'int', 'lots'), ('JV_Tutorial', 'bool', NULL),"
          "('Colour', 'colour', 'red'), ('Level', 'string', '7'), ('Last', 'datetime', 'yesterday')");
  PrefsStore prefs(_dir);
  struct Case {
    const char* key;
    std::function<std::string(PrefsStore&)> read;  // the value read, as text
    std::string expected;                          // the default
    std::vector<std::string> warningHas;
  };
  // The cases differ in what is wrong: text under "int", NULL under "bool", an unknown kind, a
  // sound string asked for as an int, and a datetime that does not parse. The warning must name
  // the key, the stored kind and the default, so a player can find the row.
  const Case cases[] = {
      {"JV_Money",
       [](PrefsStore& p) { return std::to_string(p.GetInt("JV_Money", 150)); },
       "150",
       {"\"JV_Money\"", "\"int\"", "text", "150"}},
      {"JV_Tutorial",
       [](PrefsStore& p) { return std::string(p.GetBool("JV_Tutorial", true) ? "true" : "false"); },
       "true",
       {"\"JV_Tutorial\"", "\"bool\"", "NULL", "true"}},
      {"Colour",
       [](PrefsStore& p) { return p.GetString("Colour", "blue"); },
       "blue",
       {"\"Colour\"", "\"colour\"", "\"blue\""}},
      {"Level",
       [](PrefsStore& p) { return std::to_string(p.GetInt("Level", -1)); },
       "-1",
       {"\"Level\"", "\"string\"", "-1"}},
      {"Last",
       [](PrefsStore& p) { return engine::FormatUtcMillis(p.GetDateTime("Last", kSomeTime)); },
       "2026-12-27T14:05:00.123Z",
       {"\"Last\"", "\"datetime\"", "2026-12-27T14:05:00.123Z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    engine::ScopedLogCapture log;
    EXPECT_EQ(c.read(prefs), c.expected);
    // The second read has to return the same default without adding to the log. The capture starts
    // anew with the case, so its count covers these two reads alone.
    EXPECT_EQ(c.read(prefs), c.expected);
    ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1) << "one warning per key, not one per read";
    for (const std::string& part : c.warningHas)
      EXPECT_THAT(log->entries[0].text, HasSubstr(part)) << log->entries[0].text;
  }
  // A value written again is warned about again when it is once more read as another kind.
  prefs.SetString("JV_Money", "more");
  engine::ScopedLogCapture log;
  // Read as the kind it now has, the key is silent. The read as an int that follows must warn
  // afresh, although this key was already warned about before the write.
  EXPECT_EQ(prefs.GetString("JV_Money"), "more");
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(prefs.GetInt("JV_Money", 3), 3);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
}

TEST_F(PrefsTest, AnIntOutsideTheRangeAskedReadsAsTheDefaultWithOneWarningNamingIt) {
  { PrefsStore prefs(_dir); }
  ExecRaw(File(),
          "INSERT INTO prefs VALUES('JV_Money', 'int', -40), ('JV_CurrentLevel', 'int', 4294967298),"
          "('JV_LevelTrain', 'int', -9999999999), ('Edge', 'int', 0), ('Top', 'int', 2147483647)");
  PrefsStore prefs(_dir);
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* key;
    int32_t min, max, defaultValue, expected;
    std::vector<std::string> warningHas;  // empty: no warning
  };
  // The second value is 2 to the power of 32 plus 2: cut to 32 bits it would read as level 2,
  // which is inside the range asked for. "Edge" and "Top" lie exactly on the bounds and are
  // returned without a warning, so both ends are inclusive.
  const Case cases[] = {
      {"JV_Money", 0, kMax, 150, 150, {"\"JV_Money\"", "-40", "150"}},
      {"JV_CurrentLevel", 0, kMax, 0, 0, {"\"JV_CurrentLevel\"", "4294967298", "default 0"}},
      {"JV_LevelTrain", std::numeric_limits<int32_t>::min(), kMax, 2, 2, {"\"JV_LevelTrain\"", "-9999999999", "2"}},
      {"Edge", 0, kMax, 9, 0, {}},
      {"Top", 0, kMax, 9, kMax, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    engine::ScopedLogCapture log;
    EXPECT_EQ(prefs.GetInt(c.key, c.defaultValue, c.min, c.max), c.expected);
    EXPECT_EQ(prefs.GetInt(c.key, c.defaultValue, c.min, c.max), c.expected);
    ASSERT_EQ(log->Count(engine::LogLevel::Warning), c.warningHas.empty() ? 0 : 1) << "one warning per key";
    for (const std::string& part : c.warningHas)
      EXPECT_THAT(log->entries[0].text, HasSubstr(part)) << log->entries[0].text;
  }
  // A value in range written again reads back without a word.
  prefs.SetInt("JV_Money", 12);
  engine::ScopedLogCapture log;
  EXPECT_EQ(prefs.GetInt("JV_Money", 150, 0, kMax), 12);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0);
  // A minimum above the maximum is a mistake by the caller and throws, even though the stored 12
  // is perfectly readable.
  EXPECT_THROW((void)prefs.GetInt("JV_Money", 0, 5, 1), std::invalid_argument);
}

TEST_F(PrefsTest, AFullDiskKeepsWritesInMemoryReportsOnceAndSavesThemOnceThereIsRoom) {
  PrefsStore prefs(_dir);
  prefs.SetInt("JV_Money", 10);
  prefs.SetString("gone", "x");
  engine::ScopedLogCapture log;
  {
    // A limit of 0 bytes refuses any write to a regular file, the write-ahead log included, so
    // none of the calls in this block can reach the disk.
    FileSizeLimit full(0);
    prefs.SetInt("JV_Money", 20);
    prefs.SetString("name", "Ann");
    prefs.DeleteKey("gone");
    prefs.Save();
    EXPECT_EQ(prefs.GetInt("JV_Money"), 20);
    EXPECT_EQ(prefs.GetString("name"), "Ann");
    EXPECT_FALSE(prefs.HasKey("gone"));
    // The list has to combine the file with the waiting changes: "name" is not in the file yet,
    // and "gone" is still there but deleted in memory.
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"JV_Money", "name"}));
    ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log->entries[0].text, HasSubstr(File().string()));
    EXPECT_THAT(log->entries[0].text, HasSubstr("--data-dir"));
    EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "10");
  }
  prefs.SetBool("music", true);  // the next write takes the waiting ones with it
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "saved to " + File().string() + " again"));
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "20");
  EXPECT_EQ(ReadRaw(File(), "name").text, "Ann");
  // An empty kind means that the row was not found, so the waiting deletion was carried out along
  // with the waiting writes.
  EXPECT_EQ(ReadRaw(File(), "gone").kind, "");
  EXPECT_EQ(ReadRaw(File(), "music").text, "1");
}

TEST_F(PrefsTest, AStoreClosedWithWritesTheDiskRefusedSaysTheyWereNotSaved) {
  engine::ScopedLogCapture log;
  // Held in an optional because it has to start after the first write, outlast the store's
  // destructor and end before the file is read. No single block would fit that.
  std::optional<FileSizeLimit> full;
  {
    PrefsStore prefs(_dir);
    prefs.SetInt("JV_Money", 10);
    full.emplace(0);
    prefs.SetInt("JV_Money", 20);
    prefs.DeleteAll();
    prefs.SetInt("JV_CurrentLevel", 2);
  }
  full.reset();
  // One error names the file; the closing note only counts what was lost.
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  ASSERT_EQ(log->Count(engine::LogLevel::Warning), 1);
  // Three calls are refused, yet the note says 2, so it does not simply count calls.
  EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "2 preference change(s) of this run were not saved"));
  // The file is as it was before the disk filled up: neither the 20 nor the DeleteAll reached it.
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "10");
}

TEST_F(PrefsTest, AFileThatCannotBeCreatedRunsInMemoryUntilItCanBe) {
  fs::create_directories(_dir);
  // Root may write anywhere else; nobody creates files under /proc.
  fs::create_symlink("/proc/railwarden-no-such-folder/prefs.sqlite3", File());
  engine::ScopedLogCapture log;
  PrefsStore prefs(_dir);
  ASSERT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_THAT(log->entries[0].text, HasSubstr(File().string()));
  EXPECT_EQ(prefs.GetInt("JV_CurrentLevel", 1), 1);
  prefs.SetInt("JV_CurrentLevel", 3);
  prefs.SetInt("JV_Money", 40);
  EXPECT_EQ(prefs.GetInt("JV_CurrentLevel"), 3);
  EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"JV_CurrentLevel", "JV_Money"}));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);

  // Removes the link, not its target, and so frees the name. The next write can then create a real
  // file, and must bring along the level set earlier.
  fs::remove(File());
  prefs.SetInt("JV_Money", 50);
  EXPECT_EQ(ReadRaw(File(), "JV_CurrentLevel").text, "3");
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "50");
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
}

// Runs `body` in a child process as an unprivileged user (when this one is root, write permissions
// would not bind it) and returns what it reported: empty when every check held.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string report;
    // The group has to go first, since after setuid the process no longer has the right to change
    // it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "cannot drop root";
    if (report.empty()) {
      try {
        report = body();
      } catch (const std::exception& e) {
        report = fmt::format("threw {}", e.what());
      }
    }
    if (!report.empty() && write(fds[1], report.data(), report.size()) < 0) _exit(3);
    // Ends the child here. Returning would run the rest of the test and its teardown in both
    // processes.
    _exit(0);
  }
  // The loop below ends when no writing end is open any more, so the parent's own has to be closed
  // first.
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  // The pipe is emptied before the child is waited for. The other way round, a report larger than
  // the pipe holds would leave both processes waiting for each other.
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += fmt::format(" (child ended with status {})", status);
  return report;
}

TEST_F(PrefsTest, AReadOnlyFileOrFolderIsReadAndWritesStayInMemory) {
  struct Case {
    const char* name;
    fs::perms file, folder;
  };
  const Case cases[] = {
      {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::all},
      {"read-only folder", fs::perms::all,
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(_dir);
    {
      PrefsStore prefs(_dir);
      prefs.SetInt("JV_Money", 70);
      prefs.SetString("name", "Ann");
    }
    const std::string saved = ReadFile(File());
    // mkdtemp makes the root accessible to its owner alone, so without this the unprivileged child
    // could not get to the store at all and the case would fail for the wrong reason.
    fs::permissions(_root, fs::perms::all);
    fs::permissions(File(), c.file);
    fs::permissions(_dir, c.folder);
    std::string report = RunUnprivileged([this] {
      std::string problems;
      auto check = [&](bool ok, std::string_view what) {
        if (!ok) problems += fmt::format("{}; ", what);
      };
      engine::ScopedLogCapture log;
      PrefsStore prefs(_dir);
      check(prefs.GetInt("JV_Money") == 70, "the saved money is not read");
      prefs.SetInt("JV_Money", 90);
      prefs.SetBool("music", false);
      prefs.DeleteKey("name");
      check(prefs.GetInt("JV_Money") == 90, "the new money does not read back");
      check(prefs.HasKey("music") && !prefs.HasKey("name"), "keys do not follow the writes");
      check(log->Count(engine::LogLevel::Error) == 1, "not exactly one error");
      check(log->Contains(engine::LogLevel::Error, File().string()), "the error does not name the file");
      // Adds the logged error texts to the report when a check has already failed. On its own an
      // error is expected here, so it must not make an empty report non-empty.
      for (const auto& entry : log->entries)
        problems += entry.level >= engine::LogLevel::Error && !problems.empty() ? fmt::format("[{}] ", entry.text) : "";
      return problems;
    });
    // Given back before the checks, so that the file can be read and the next case or the teardown
    // can remove the folder.
    fs::permissions(_dir, fs::perms::all);
    EXPECT_EQ(report, "");
    EXPECT_EQ(ReadFile(File()), saved);
  }
}

TEST_F(PrefsTest, AReadOnlyFileMadeWritableAgainTakesWritesInTheSameRunAndTheNext) {
  // A read-only open leaves -wal and -shm files behind it with the file's read-only mode; the
  // store must still save once the file itself is writable again, whenever that happens.
  struct Case {
    const char* name;
    bool reopen;  // made writable after the read-only run ended, not during it
  };
  for (const Case c : {Case{"during the run", false}, Case{"before the next run", true}}) {
    SCOPED_TRACE(c.name);
    fs::remove_all(_dir);
    // Lets the unprivileged child create the data folder itself. It then owns the file and may
    // change its mode, which it could not do with one made by root.
    fs::permissions(_root, fs::perms::all);
    std::string report = RunUnprivileged([this, c] {
      std::string problems;
      auto check = [&](bool ok, std::string_view what) {
        if (!ok) problems += fmt::format("{}; ", what);
      };
      { PrefsStore(_dir).SetInt("JV_Money", 70); }
      fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      engine::ScopedLogCapture log;
      // An optional lets the body choose when the store closes and reopens: after the first error
      // and before the mode changes in one case, not until after the later write in the other.
      std::optional<PrefsStore> prefs(std::in_place, _dir);
      prefs->SetInt("JV_Money", 80);
      check(log->Count(engine::LogLevel::Error) == 1, "the read-only file was not reported once");
      if (c.reopen) prefs.reset();
      fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
      if (c.reopen) prefs.emplace(_dir);
      prefs->SetInt("JV_CurrentLevel", 3);
      check(log->Count(engine::LogLevel::Error) == 1, "the writable file was refused again");
      prefs.reset();
      PrefsStore after(_dir);
      check(after.GetInt("JV_CurrentLevel") == 3, "the write after the repair is not in the file");
      // Repaired during the run, the waiting 80 is saved together with the level. Repaired after
      // it, the store had closed while the file was still read-only, so the 80 is gone and the
      // file keeps 70.
      check(after.GetInt("JV_Money") == (c.reopen ? 70 : 80), "the money is not what the file should hold");
      for (const auto& entry : log->entries)
        problems += entry.level >= engine::LogLevel::Error && !problems.empty() ? fmt::format("[{}] ", entry.text) : "";
      return problems;
    });
    EXPECT_EQ(report, "");
  }
}

// Everything in the folder, with each file's bytes: what "nothing was changed" compares.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder))
    contents[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<not a file>";
  return contents;
}

// A store that exists but cannot be read, or a pipe where the store or a companion belongs,
// makes the folder unusable: a fresh store would pass for a new install and, at the first save,
// bury the progress it could not see. Neither the check nor the store may block or touch a file.
TEST_F(PrefsTest, SavesThatCannotBeReadMakeTheFolderUnusableAndAreLeftAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> spoil;  // applied to a store holding saves
    const char* why;                                  // in the message
    bool unprivileged;                                // root reads any file
    bool closedFolder = false;                        // the folder itself gets mode 000
  };
  const auto fifo = [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at; };
  const Case cases[] = {
      {"file of mode 000", [](const fs::path& file) { fs::permissions(file, fs::perms::none); }, "Permission denied",
       true},
      {"file that is only writable", [](const fs::path& file) { fs::permissions(file, fs::perms::owner_write); },
       "Permission denied", true},
      {"folder of mode 000", [](const fs::path&) {}, "Permission denied", true, true},
      {"store replaced by a FIFO",
       [&](const fs::path& file) {
         fs::remove(file);
         fifo(file);
       },
       "named pipe (FIFO)", false},
      {"FIFO as the write-ahead log",
       [&](const fs::path& file) {
         // remove does not complain if there is no log file, which is usual once a store has been
         // closed, so the FIFO can take the name either way.
         fs::remove(fs::path(file.string() + "-wal"));
         fifo(file.string() + "-wal");
       },
       "-wal", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(_root, fs::perms::all);
    // An earlier case may have left the folder with fewer rights, and removal needs to list and
    // change it.
    if (fs::exists(_dir)) fs::permissions(_dir, fs::perms::all);
    fs::remove_all(_dir);
    {
      PrefsStore prefs(_dir);
      prefs.SetInt("JV_Money", 70);
    }
    c.spoil(File());
    // Taken after the damage but before the folder is closed, since a folder of mode 000 could not
    // be listed by an ordinary user.
    const auto before = FolderContents(_dir);
    if (c.closedFolder) fs::permissions(_dir, fs::perms::none);
    auto attempt = [this, &c]() -> std::string {
      std::string problems;
      // The check runs first and the store second on the same folder, so the check must neither
      // repair nor hide what the store has to refuse in turn.
      for (const bool storeItself : {false, true}) {
        try {
          if (storeItself)
            PrefsStore prefs(_dir);
          else
            engine::CheckSaveStore(_dir);
          problems += fmt::format("{} accepted the folder; ", storeItself ? "the store" : "the check");
        } catch (const std::runtime_error& e) {
          const std::string text = e.what();
          // The message has to name the file, the reason and the option that picks another folder;
          // if one is missing, the full text goes into the report.
          if (text.find(File().string()) == std::string::npos || text.find(c.why) == std::string::npos ||
              text.find("--data-dir") == std::string::npos)
            problems += fmt::format("the message lacks the file, '{}' or --data-dir: {}; ", c.why, text);
        }
      }
      return problems;
    };
    const std::string report = c.unprivileged ? RunUnprivileged(attempt) : attempt();
    // Adds rights without taking any away, so the folder can be listed for the comparison
    // whichever case has just run.
    fs::permissions(_dir, fs::perms::all, fs::perm_options::add);
    EXPECT_EQ(report, "");
    EXPECT_EQ(FolderContents(_dir), before) << "the folder was changed";
  }
}

// A file truncated to nothing (another tool crashed on it) reads as a new install; the player is
// told so once, and the file becomes the new store.
TEST_F(PrefsTest, AnEmptyStoreFileIsSaidOnceAndBecomesTheNewStore) {
  fs::create_directories(_dir);
  // Opening for output and closing again leaves a file of zero bytes.
  std::ofstream(File()).close();
  {
    engine::ScopedLogCapture log;
    PrefsStore prefs(_dir);
    // Both phrases below must come from this single warning, and it is not an error, because the
    // store is fully usable.
    EXPECT_EQ(log->Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, File().string() + " was empty"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "a new game starts"));
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(prefs.Keys().empty());
    prefs.SetInt("JV_Money", 5);
  }
  EXPECT_TRUE(DamagedCopies().empty()) << "an empty file is not damage to move aside";
  EXPECT_EQ(ReadRaw(File(), "JV_Money").text, "5");
  // A fresh capture, so the warning of the first opening is not counted against the second.
  engine::ScopedLogCapture log;
  PrefsStore again(_dir);
  EXPECT_EQ(log->Count(engine::LogLevel::Warning), 0) << "a store with saves is no news";
  EXPECT_EQ(again.GetInt("JV_Money"), 5);
}

}  // namespace
