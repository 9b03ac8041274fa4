// Tests of the RFC 3339, stopwatch, Unix-time and HMAC utilities. Every local-time case passes
// its zone explicitly, so the machine's TZ never changes a result.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "core/foundation/VornHmac.h"
#include "core/foundation/VornRfc3339Time.h"
#include "core/foundation/VornTime.h"
#include "core/foundation/VornUnixTime.h"
#include "engine/services/Services.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace vorn {
namespace {

// Checks the time and HMAC helpers, largely through tables that feed parameterised tests. Date
// values carry a kind, which decides whether the given zone is applied when they are written or
// turned into Unix seconds. Fractions are counted in ticks of 100 ns, so 5'000'000 is half a
// second. The HMAC cases first pass a crypto object directly and then go through the service of a
// test world.
constexpr auto Utc = DateTimeKind::Utc;
constexpr auto Local = DateTimeKind::Local;
constexpr auto Unspecified = DateTimeKind::Unspecified;

// ---- writing ----

struct FormatCase {
  DateTime value;
  // Signed minutes ahead of UTC: 120 writes +02:00 and -330 writes -05:30. It shows up only for
  // local values; UTC gets a Z and an unspecified kind gets no mark.
  int zoneMinutes;
  const char* expected;
};

class Rfc3339FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Rfc3339FormatTest, WritesSecondsAndTheZoneMarkOfTheKind) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(VornRfc3339Time::ToRfc3339(c.value, TimeZone::Fixed(c.zoneMinutes)), c.expected);
}

// Two rows are easy to misread. A local value at tick zero is written with Z in spite of its zone
// of 180, while an ordinary local value in zone 0 gets +00:00 and not Z.
INSTANTIATE_TEST_SUITE_P(
    Table, Rfc3339FormatTest,
    ::testing::Values(FormatCase{DateTime::MinValue(), 0, "0001-01-01T00:00:00Z"},
                      FormatCase{DateTime(0, Local), 180, "0001-01-01T00:00:00Z"},
                      FormatCase{DateTime(0, Utc), -300, "0001-01-01T00:00:00Z"},
                      // The half second is dropped, not rounded.
                      FormatCase{DateTime(2024, 3, 5, 7, 8, 9, Utc, 5'000'000), 180, "2024-03-05T07:08:09Z"},
                      FormatCase{DateTime(2024, 3, 5, 7, 8, 9, Local), 120, "2024-03-05T07:08:09+02:00"},
                      FormatCase{DateTime(2024, 3, 5, 7, 8, 9, Local), -330, "2024-03-05T07:08:09-05:30"},
                      FormatCase{DateTime(2024, 3, 5, 7, 8, 9, Local), 0, "2024-03-05T07:08:09+00:00"},
                      FormatCase{DateTime(2024, 3, 5, 7, 8, 9, Unspecified), 120, "2024-03-05T07:08:09"},
                      FormatCase{DateTime(9999, 12, 31, 23, 59, 59, Utc, 9'999'999), 0, "9999-12-31T23:59:59Z"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) {
      // The zone has to be in the name, because the first three rows expect the same text and
      // differ by zone: 0, 180 and -300. GoogleTest needs distinct names within a suite.
      return fmt::format("{} zone {}", c.expected, c.zoneMinutes);
    }));

// ---- reading ----

struct ParseCase {
  const char* text;
  // Expected local wall time in a zone three hours ahead of UTC.
  int year, month, day, hour, minute, second;
  // Ticks of 100 ns, so the text .123 becomes 1'230'000.
  int64_t fraction;
};

class Rfc3339ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Rfc3339ParseTest, GivesTheInstantAsLocalTime) {
  const ParseCase& c = GetParam();
  // 180 minutes is the three hours by which the expected columns are ahead of UTC. Changing it
  // means recalculating the whole table.
  const TimeZone zone = TimeZone::Fixed(180);
  DateTime result;
  ASSERT_TRUE(VornRfc3339Time::TryParseRfc3339(c.text, result, zone)) << c.text;
  EXPECT_EQ(result, DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, Local, c.fraction)) << c.text;
}

// The offset in the text is undone first and the zone is added after that. 07:08:09-01:30 is
// 08:38:09 UTC and so 11:38:09 local; 23:30 on 31 December at -01:00 is 00:30 UTC the next day and
// so 03:30 on 1 January 2025.
INSTANTIATE_TEST_SUITE_P(Accepted, Rfc3339ParseTest,
                         ::testing::Values(ParseCase{"2024-03-05T07:08:09.123Z", 2024, 3, 5, 10, 8, 9, 1'230'000},
                                           ParseCase{"2024-03-05T07:08:09+02:00", 2024, 3, 5, 8, 8, 9, 0},
                                           ParseCase{"2024-03-05 07:08:09Z", 2024, 3, 5, 10, 8, 9, 0},
                                           // No zone mark: the text counts as UTC.
                                           ParseCase{"2024-03-05T07:08:09", 2024, 3, 5, 10, 8, 9, 0},
                                           ParseCase{"2024-03-05T07:08:09.1234567-01:30", 2024, 3, 5, 11, 38, 9,
                                                     1'234'567},
                                           ParseCase{"2024-03-05T07:08:09.5", 2024, 3, 5, 10, 8, 9, 5'000'000},
                                           ParseCase{"2024-12-31T23:30:00-01:00", 2025, 1, 1, 3, 30, 0, 0},
                                           ParseCase{"2024-02-29T00:00:00Z", 2024, 2, 29, 3, 0, 0, 0}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) { return std::string(c.text); }));

TEST(Rfc3339ParseRejectTest, LeavesTheCurrentLocalTime) {
  const TimeZone zone = TimeZone::Fixed(-480);
  // Most entries break one detail of an accepted form: eight fraction digits, a day that does not
  // exist, hour 24, a small t, outer spaces, an offset without a colon or one that is too large.
  // The last is well formed, but an hour ahead of UTC puts its instant before the first day of the
  // calendar.
  for (const char* text :
       {"", "2024-03-05", "2024-03-05T07:08", "2024-03-05T07:08:09.12345678Z", "2024-02-30T00:00:00Z",
        "2023-02-29T00:00:00Z", "2024-03-05T24:00:00Z", "2024-03-05t07:08:09Z", " 2024-03-05T07:08:09Z",
        "2024-03-05T07:08:09Z ", "2024-03-05T07:08:09+0200", "2024-03-05T07:08:09+15:00", "2024-3-05T07:08:09Z",
        "0001-01-01T00:00:00+01:00"}) {
    // The start value differs from the expected outcome in both kind and year, so the checks show
    // that a failed parse overwrites it.
    DateTime result(2000, 1, 1, 0, 0, 0, Utc);
    // The time written on failure cannot be known exactly, so it is bracketed by a clock reading
    // on either side of the call.
    const DateTime before = zone.Now();
    EXPECT_FALSE(VornRfc3339Time::TryParseRfc3339(text, result, zone)) << text;
    const DateTime after = zone.Now();
    EXPECT_EQ(result.Kind(), Local) << text;
    EXPECT_GE(result.Ticks(), before.Ticks()) << text;
    EXPECT_LE(result.Ticks(), after.Ticks()) << text;
  }
}

TEST(Rfc3339PatternsTest, AreBuiltOnceMostFractionDigitsFirst) {
  const auto& patterns = VornRfc3339Time::DateTimePatterns();
  ASSERT_EQ(patterns.size(), 10u);
  EXPECT_EQ(patterns.front(), "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK");
  EXPECT_EQ(patterns[8], "yyyy'-'MM'-'dd HH':'mm':'ss'Z'");
  EXPECT_EQ(patterns.back(), "yyyy'-'MM'-'dd'T'HH':'mm':'ss");
  // Equal addresses show that repeated calls return the same list and do not build a new one.
  EXPECT_EQ(&patterns, &VornRfc3339Time::DateTimePatterns());
}

TEST(Rfc3339RoundTripTest, WrittenLocalTimeReadsBackAsTheSameInstant) {
  // 330 minutes is +05:30. The time has no fraction, because the writer drops it and the value
  // could not come back equal.
  const TimeZone zone = TimeZone::Fixed(330);
  const DateTime local(2031, 7, 14, 23, 59, 1, Local);
  DateTime back;
  ASSERT_TRUE(VornRfc3339Time::TryParseRfc3339(VornRfc3339Time::ToRfc3339(local, zone), back, zone));
  EXPECT_EQ(back, local);
}

// ---- stopwatches and current time ----

TEST(VornTimeTest, NameNeverStartedReadsZero) { EXPECT_EQ(VornTime::GetTime("vorn.test.never-started"), 0.0f); }

TEST(VornTimeTest, StartingAgainRestartsTheStopwatch) {
  VornTime::StartTimer("vorn.test.restart");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const float first = VornTime::GetTime("vorn.test.restart");
  // The lower limit is a little under the 60 ms sleep. The upper one allows for a slow machine but
  // would still catch a reading in milliseconds, which would be about 60.
  EXPECT_GE(first, 0.05f);
  EXPECT_LT(first, 5.0f);
  VornTime::StartTimer("vorn.test.restart");
  // A stopwatch that had kept running could not show less than the first reading, so a smaller
  // value proves the restart.
  EXPECT_LT(VornTime::GetTime("vorn.test.restart"), first);
}

struct Seconds32Case {
  DateTime utc;
  int32_t expected;
};

class UnixSeconds32Test : public ::testing::TestWithParam<Seconds32Case> {};

TEST_P(UnixSeconds32Test, SaturatesInsteadOfWrapping) {
  EXPECT_EQ(VornTime::UnixSeconds32(GetParam().utc), GetParam().expected);
}

// The limits are tested to the second: 03:14:07 on 19 January 2038 is 2'147'483'647, the largest
// 32-bit value, and one second later gives the same number. At the lower end 20:45:52 on 13
// December 1901 is exactly the smallest value.
INSTANTIATE_TEST_SUITE_P(
    Table, UnixSeconds32Test,
    ::testing::Values(Seconds32Case{DateTime(1970, 1, 1, 0, 0, 0, Utc), 0},
                      Seconds32Case{DateTime(2024, 3, 5, 7, 8, 9, Utc), 1'709'622'489},
                      Seconds32Case{DateTime(2038, 1, 19, 3, 14, 7, Utc), std::numeric_limits<int32_t>::max()},
                      Seconds32Case{DateTime(2038, 1, 19, 3, 14, 8, Utc), std::numeric_limits<int32_t>::max()},
                      Seconds32Case{DateTime(9999, 12, 31, 23, 59, 59, Utc), std::numeric_limits<int32_t>::max()},
                      Seconds32Case{DateTime(1901, 12, 13, 20, 45, 52, Utc), std::numeric_limits<int32_t>::min()},
                      Seconds32Case{DateTime(1, 1, 1, 0, 0, 0, Utc), std::numeric_limits<int32_t>::min()},
                      // Truncated towards zero: half a second before the epoch is 0, not -1.
                      Seconds32Case{DateTime(1969, 12, 31, 23, 59, 59, Utc, 5'000'000), 0}),
    ::railwarden::testing::NameCasesBy([](const auto& c) {
      // The ticks are part of the name so that rows which differ just in the fraction of a second
      // stay apart.
      return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02} ticks {}", c.utc.Year(), c.utc.Month(), c.utc.Day(),
                         c.utc.Hour(), c.utc.Minute(), c.utc.Second(), c.utc.FractionTicks());
    }));

TEST(VornTimeTest, CurrentTimeUtcFollowsTheSystemClock) {
  const auto now = static_cast<int64_t>(std::time(nullptr));
  // Two seconds of tolerance cover a change of second between the two clock readings. The expected
  // value is capped like the function's own result, so the comparison also holds after the 32-bit
  // range ends.
  EXPECT_NEAR(static_cast<double>(VornTime::CurrentTimeUtc()),
              static_cast<double>(std::min<int64_t>(now, std::numeric_limits<int32_t>::max())), 2.0);
}

// ---- Unix time ----

TEST(VornUnixTimeTest, ZeroIsTheEpochInUtc) {
  EXPECT_EQ(VornUnixTime::ToDateTime(0), DateTime(1970, 1, 1, 0, 0, 0, Utc));
}

TEST(VornUnixTimeTest, WholeSecondsRoundTrip) {
  // The zone is far from UTC on purpose of contrast: ToDateTime gives UTC values, so these ten
  // hours must not show up in the result.
  const TimeZone zone = TimeZone::Fixed(-600);
  // The last two numbers are the ends of the calendar, the start of year 1 and the last second of
  // year 9999. The next test goes one second beyond each.
  for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1'709'622'489}, int64_t{4'102'444'800},
                    int64_t{-62'135'596'800}, int64_t{253'402'300'799}})
    EXPECT_EQ(VornUnixTime::ToUnixTime(VornUnixTime::ToDateTime(n), zone), n) << n;
}

TEST(VornUnixTimeTest, TimestampBeyondTheCalendarIsAnOutOfRangeErrorNamingIt) {
  // A try block is used instead of EXPECT_THROW because the message is checked too: it must name
  // the timestamp argument.
  try {
    (void)VornUnixTime::ToDateTime(253'402'300'800);
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("timestamp"), std::string::npos);
  }
  EXPECT_THROW((void)VornUnixTime::ToDateTime(-62'135'596'801), std::out_of_range);
}

TEST(VornUnixTimeTest, LocalAndUnspecifiedValuesAreShiftedByTheZone) {
  const TimeZone zone = TimeZone::Fixed(120);
  // 02:00 in a zone two hours ahead is midnight UTC, hence 0. An unspecified value is treated as
  // local, while the same clock time marked UTC is not shifted and gives 7'200.
  EXPECT_EQ(VornUnixTime::ToUnixTime(DateTime(1970, 1, 1, 2, 0, 0, Local), zone), 0);
  EXPECT_EQ(VornUnixTime::ToUnixTime(DateTime(1970, 1, 1, 2, 0, 0, Unspecified), zone), 0);
  EXPECT_EQ(VornUnixTime::ToUnixTime(DateTime(1970, 1, 1, 2, 0, 0, Utc), zone), 7'200);
  // Fractions are cut towards zero on both sides of the epoch.
  EXPECT_EQ(VornUnixTime::ToUnixTime(DateTime(1970, 1, 1, 0, 0, 0, Utc, 9'000'000), zone), 0);
  // 23:59:58.5 lies 1.5 seconds before the epoch. Cutting towards zero gives -1, where rounding
  // down would give -2.
  EXPECT_EQ(VornUnixTime::ToUnixTime(DateTime(1969, 12, 31, 23, 59, 58, Utc, 5'000'000), zone), -1);
}

// ---- HMAC ----

struct HmacCase {
  const char* key;
  const char* data;
  // The digest as 64 lower-case hex digits, two for each of the 32 bytes of SHA-256. The
  // comparison is by text, so the case of the letters counts.
  const char* expected;
};

class VornHmacKnownAnswerTest : public ::testing::TestWithParam<HmacCase> {};

TEST_P(VornHmacKnownAnswerTest, MatchesTheReferenceDigest) {
  // The crypto object is passed in directly, so these cases need no world and no installed
  // service.
  const engine::OpenSslCrypto crypto;
  EXPECT_EQ(VornHmac::Hash(crypto, GetParam().key, GetParam().data), GetParam().expected);
}

// The Cyrillic row covers text outside ASCII. The digest is taken over the encoded bytes of the
// literals, so saving this source in another encoding could change the result.
INSTANTIATE_TEST_SUITE_P(
    Table, VornHmacKnownAnswerTest,
    ::testing::Values(HmacCase{"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
                      HmacCase{"Jefe", "what do ya want for nothing?",
                               "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
                      HmacCase{"key", "The quick brown fox jumps over the lazy dog",
                               "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8"},
                      HmacCase{"ключ", "данные", "735e97ea09bca778813114ffb283c41115d47dabf70d31e857b29f089cd7a3b2"}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Key {} data {}", c.key, c.data); }));

// Answers in capitals and remembers what it was asked, to show the world's service is used.
class UpperCaseCrypto : public engine::ICrypto {
 public:
  // The pointer is not owned: the string belongs to the test and must outlive the last hash call.
  // The const method may write through it, because const covers the pointer and not the string it
  // points to.
  explicit UpperCaseCrypto(std::string* lastKey) : _lastKey(lastKey) {}
  [[nodiscard]] std::string HmacSha256Hex(std::string_view key, std::string_view) const override {
    *_lastKey = std::string(key);
    // This has the length of a real digest but is all capitals, so the lower-casing done by the
    // caller becomes visible.
    return std::string(64, 'A');
  }

 private:
  std::string* _lastKey;
};

class VornHmacServiceTest : public engine::testing::TestWorld {};

TEST_F(VornHmacServiceTest, UsesTheWorldsCryptoServiceAndLowerCasesItsAnswer) {
  std::string lastKey;
  engine::Services::SetCrypto(std::make_unique<UpperCaseCrypto>(&lastKey));
  // The overload without a crypto argument takes the service installed above. The small letters
  // show that its answer was converted, and the recorded key shows that this service was the one
  // asked.
  EXPECT_EQ(VornHmac::Hash("k1", "d"), std::string(64, 'a'));
  EXPECT_EQ(lastKey, "k1");
}

}  // namespace
}  // namespace vorn
