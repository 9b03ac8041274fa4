// DateTime calendar arithmetic on the proleptic Gregorian calendar (days-from-civil and back).
// Depends on std::chrono's system clock for UtcNow. Any thread.
#include "core/foundation/DateTime.h"

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

namespace vorn {
namespace {

// Days from 0001-01-01 to the date (Howard Hinnant's days_from_civil, shifted to year 1).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the previous year and a leap day
  // falls at the very end.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year, from 0: 1 March gives 0 and 1 January gives (153 * 10 + 2) / 5 =
  // 306. For 0001-01-01 the sum below is then 306 - 719468 + 719162 = 0.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 puts 1970-01-01 at zero; 719162 more days lie between 0001-01-01 and 1970-01-01.
  return era * 146'097 + static_cast<int64_t>(doe) - 719'468 + 719'162;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must already be 1..12, since it indexes the table unchecked.
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
  if (ticks < 0 || ticks > kMaxTicks)
    throw std::out_of_range(
        fmt::format("ticks {} lie outside 0001-01-01..9999-12-31; clamp the value before building a DateTime", ticks));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                   int64_t fractionTicks)
    : _kind(kind) {
  // Checked before the conversion below, whose unsigned casts would turn a negative month or day
  // into a huge number. Second 60 is refused, so leap seconds cannot be represented.
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || fractionTicks < 0 || fractionTicks >= kTicksPerSecond)
    throw std::out_of_range(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} is not a valid date and time", year, month,
                                        day, hour, minute, second));
  _ticks = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kTicksPerDay +
           ((hour * 60LL + minute) * 60LL + second) * kTicksPerSecond + fractionTicks;
}

bool DateTime::IsValidDate(int year, int month, int day) {
  // The order matters: DaysInMonth runs only once the month is known to be in range.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

DateTime DateTime::UtcNow() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
  return DateTime(kUnixEpochTicks + ticks, DateTimeKind::Utc);
}

void DateTime::CivilDate(int& year, int& month, int& day) const {
  // civil_from_days, with day 0 = 1970-01-01.
  const int64_t z = _ticks / kTicksPerDay - 719'162 + 719'468;
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const auto doe = static_cast<unsigned>(z - era * 146'097);
  // Takes out the leap days before dividing by 365. Day 1460, the leap day closing the first four
  // years, gives (1460 - 1) / 365 = 3; a plain division would give 4 and start the next year too
  // early.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146'096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month counted from March = 0. Day 306 gives 1532 / 153 = 10, which becomes day 1 of month 10 -
  // 9 = 1, January.
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Reads the month set just above: January and February return to the calendar year that follows
  // their March-based one.
  year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

int DateTime::Year() const {
  int y, m, d;
  CivilDate(y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  CivilDate(y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  CivilDate(y, m, d);
  return d;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  if ((ticks > 0 && _ticks > kMaxTicks - ticks) || (ticks < 0 && _ticks < -ticks))
    throw std::out_of_range("the shifted date and time leaves 0001-01-01..9999-12-31; check the offset first");
  // The kind carries over, and a Local time moves by plain ticks with no daylight-saving
  // adjustment.
  return DateTime(_ticks + ticks, _kind);
}

}  // namespace vorn
