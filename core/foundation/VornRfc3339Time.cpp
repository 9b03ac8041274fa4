// RFC 3339 writing and exact pattern parsing. The patterns use the usual date-format letters
// (yyyy MM dd HH mm ss, f per fraction digit, K for the zone mark, quoted literals), read by
// one small interpreter for both directions. Main thread only.
#include "core/foundation/VornRfc3339Time.h"

#include <cstdlib>
#include <optional>

#include <fmt/format.h>

namespace vorn {
namespace {

// Writes date and time values as RFC 3339 text and reads such text back by trying a list of exact
// patterns. TryParseRfc3339 hands each pattern to ParseExact, which walks pattern and text side by
// side and fills a Parsed with raw numbers. Checking the calendar and clock ranges, shifting by
// the offset and converting to the zone's local time come only after a match. Writing does not use
// the pattern list: ToRfc3339 formats the fields directly and leaves out the fraction.
struct Parsed {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // In ten-millionths of a second, whatever the number of digits read.
  int64_t fraction = 0;
  std::optional<int64_t> offsetSeconds;  // set when the text carried "Z" or an offset
};

// Length of the run of `c` starting at pattern[i].
size_t RunLength(std::string_view pattern, size_t i) {
  // The caller keeps i inside the pattern, so the result is at least 1 and ParseExact's loop
  // always moves on.
  size_t n = 0;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// Needs exactly `count` digits, so "7" does not match "dd". pos moves only on success, but value
// may already be changed on failure.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int64_t& value) {
  if (pos + count > text.size()) return false;
  value = 0;
  for (size_t k = 0; k < count; ++k) {
    const char c = text[pos + k];
    if (c < '0' || c > '9') return false;
    // The longest run in the patterns is seven digits, far from overflowing 64 bits.
    value = value * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// False means a malformed offset. A missing mark is a success that leaves offset unset, and any
// stray text is then caught by ParseExact's end check.
bool ReadZone(std::string_view text, size_t& pos, std::optional<int64_t>& offset) {
  if (pos < text.size() && text[pos] == 'Z') {
    ++pos;
    offset = 0;
    return true;
  }
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    const int sign = text[pos] == '-' ? -1 : 1;
    // Works on a copy, so pos stays put when the offset turns out malformed.
    size_t p = pos + 1;
    int64_t hours = 0, minutes = 0;
    if (!ReadDigits(text, p, 2, hours) || p >= text.size() || text[p] != ':') return false;
    ++p;
    // The total is limited, not just the hours: "+14:00" passes and "+14:01" fails.
    if (!ReadDigits(text, p, 2, minutes) || minutes > 59 || hours * 60 + minutes > 14 * 60) return false;
    pos = p;
    // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
    offset = sign * (hours * 3'600 + minutes * 60);
    return true;
  }
  return true;  // the mark is optional
}

// Matches the whole text against one pattern.
std::optional<Parsed> ParseExact(std::string_view text, std::string_view pattern) {
  Parsed out;
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      // Relies on quotes being paired in the pattern, as they are in DateTimePatterns.
      const size_t close = pattern.find('\'', i + 1);
      const std::string_view literal = pattern.substr(i + 1, close - i - 1);
      // pos grows only past matched characters, so it never exceeds the text's size, where substr
      // would throw.
      if (text.substr(pos, literal.size()) != literal) return std::nullopt;
      pos += literal.size();
      i = close + 1;
      continue;
    }
    const size_t run = RunLength(pattern, i);
    int64_t value = 0;
    switch (c) {
      case 'y':
      case 'M':
      case 'd':
      case 'H':
      case 'm':
      case 's':
        if (!ReadDigits(text, pos, run, value)) return std::nullopt;
        (c == 'y'   ? out.year
         : c == 'M' ? out.month
         : c == 'd' ? out.day
         : c == 'H' ? out.hour
         : c == 'm' ? out.minute
                    : out.second) = static_cast<int>(value);
        break;
      case 'f':
        if (!ReadDigits(text, pos, run, value)) return std::nullopt;
        // Pads to seven digits: "25" read by "ff" becomes 2500000, a quarter of a second.
        for (size_t k = run; k < 7; ++k) value *= 10;
        out.fraction = value;
        break;
      case 'K':
        if (!ReadZone(text, pos, out.offsetSeconds)) return std::nullopt;
        break;
      default:
        // Any other pattern character stands for itself, such as the space in "dd HH".
        for (size_t k = 0; k < run; ++k, ++pos)
          if (pos >= text.size() || text[pos] != c) return std::nullopt;
        break;
    }
    i += run;
  }
  // Leftover text is a mismatch, so a pattern without a fraction cannot silently drop one.
  if (pos != text.size()) return std::nullopt;
  return out;
}

std::string FormatOffset(int64_t seconds) {
  const char sign = seconds < 0 ? '-' : '+';
  // The sign is taken first and the size worked on as a positive number: -19800 gives 330 minutes,
  // written "-05:30".
  const int64_t minutes = std::llabs(seconds) / 60;
  return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

}  // namespace

std::string VornRfc3339Time::ToRfc3339(const DateTime& dateTime, const TimeZone& zone) {
  if (dateTime.Ticks() == 0) return std::string(MinRfc339Value);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", dateTime.Year(), dateTime.Month(),
                                 dateTime.Day(), dateTime.Hour(), dateTime.Minute(), dateTime.Second());
  switch (dateTime.Kind()) {
    case DateTimeKind::Utc:
      text += 'Z';
      break;
    case DateTimeKind::Local:
      // The offset is looked up for this value's own time, not for the present, since a zone's
      // offset can vary with the date.
      text += FormatOffset(zone.OffsetSecondsAtLocal(dateTime.Ticks()));
      break;
    case DateTimeKind::Unspecified:
      break;
  }
  return text;
}

const std::vector<std::string>& VornRfc3339Time::DateTimePatterns() {
  static const std::vector<std::string> patterns = {
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffK",   "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK",     "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffK",
      "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fK",       "yyyy'-'MM'-'dd'T'HH':'mm':'ssK",
      "yyyy'-'MM'-'dd HH':'mm':'ss'Z'",           "yyyy'-'MM'-'dd'T'HH':'mm':'ss",
  };
  return patterns;
}

bool VornRfc3339Time::TryParseRfc3339(std::string_view text, DateTime& result, const TimeZone& zone) {
  // Set before any return, so every failure path leaves the current time in result.
  result = zone.Now();
  if (text.empty()) return false;
  for (const std::string& pattern : DateTimePatterns()) {
    const std::optional<Parsed> p = ParseExact(text, pattern);
    // The ranges are checked before a DateTime is built from the numbers. A seconds value of 60 is
    // refused.
    if (!p || !DateTime::IsValidDate(p->year, p->month, p->day) || p->hour > 23 || p->minute > 59 || p->second > 59)
      continue;
    int64_t ticks =
        DateTime(p->year, p->month, p->day, p->hour, p->minute, p->second, DateTimeKind::Unspecified, p->fraction)
            .Ticks();
    // An offset names local time at that offset; the instant in UTC is the wall time minus it.
    if (p->offsetSeconds) ticks -= *p->offsetSeconds * DateTime::kTicksPerSecond;
    // The offset can push a valid wall time out of range: "0001-01-01T00:00:00+01:00" would give
    // negative ticks.
    if (ticks < 0 || ticks > DateTime::kMaxTicks) continue;
    result = zone.ToLocal(DateTime(ticks, DateTimeKind::Utc));
    return true;
  }
  return false;
}

}  // namespace vorn
