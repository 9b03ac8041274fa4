// DateTime: a calendar date and time as 100 ns ticks counted from 0001-01-01 00:00:00, with a
// kind saying whether it is UTC, local wall time or unspecified (the form the framework's
// time utilities and saved timestamps use). Depends on the standard library only.
// A value type; any thread.
#pragma once

#include <cstdint>

namespace vorn {

// What a DateTime's wall clock refers to.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31 23:59:59.9999999, the last representable instant.
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
  // 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

  // 0001-01-01 00:00:00, unspecified.
  constexpr DateTime() = default;
  // Ticks outside 0..kMaxTicks are an out-of-range error.
  DateTime(int64_t ticks, DateTimeKind kind);
  // From calendar parts; an impossible date or time is an out-of-range error.
  // `fractionTicks` (0..9'999'999) adds the part of the second.
  DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
           int64_t fractionTicks = 0);

  // The smallest value (tick 0, unspecified).
  [[nodiscard]] static constexpr DateTime MinValue() { return {}; }
  // The current UTC time from the system clock.
  [[nodiscard]] static DateTime UtcNow();
  // True when a date exists in the calendar (years 1..9999).
  [[nodiscard]] static bool IsValidDate(int year, int month, int day);

  [[nodiscard]] int64_t Ticks() const { return _ticks; }
  [[nodiscard]] DateTimeKind Kind() const { return _kind; }
  [[nodiscard]] int Year() const;
  [[nodiscard]] int Month() const;
  [[nodiscard]] int Day() const;
  [[nodiscard]] int Hour() const { return static_cast<int>(TimeOfDay() / (3'600 * kTicksPerSecond)); }
  [[nodiscard]] int Minute() const { return static_cast<int>(TimeOfDay() / (60 * kTicksPerSecond) % 60); }
  [[nodiscard]] int Second() const { return static_cast<int>(TimeOfDay() / kTicksPerSecond % 60); }
  // Ticks past the whole second (0..9'999'999).
  [[nodiscard]] int64_t FractionTicks() const { return _ticks % kTicksPerSecond; }

  // The same wall clock with another kind (no conversion).
  [[nodiscard]] DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
  // Shifted by ticks; leaving the representable range is an out-of-range error.
  [[nodiscard]] DateTime AddTicks(int64_t ticks) const;

  // Equal when both ticks and kind are equal.
  bool operator==(const DateTime&) const = default;

 private:
  [[nodiscard]] int64_t TimeOfDay() const { return _ticks % kTicksPerDay; }
  void CivilDate(int& year, int& month, int& day) const;

  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace vorn
