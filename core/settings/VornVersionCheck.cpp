// VornVersionCheck: the tolerant reading of version numbers and their ordering.
// Depends on the standard library only. Stateless; any thread.
#include "core/settings/VornVersionCheck.h"

#include <limits>
#include <optional>

namespace vorn {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A signed decimal 32-bit number with optional blanks around it and one leading sign; empty
// when the text is anything else or out of range. Written by hand so that no locale applies.
std::optional<int32_t> ReadInt32(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : static_cast<int64_t>(std::numeric_limits<int32_t>::max());
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

int32_t VornVersionCheck::PartialVersion(std::string_view version, int index) {
  if (index < 0) return 0;
  const size_t mark = version.find_first_of("abfp");
  if (mark != std::string_view::npos) version = version.substr(0, mark);
  // Walk the pieces between dots, empty ones included, up to the one asked for.
  int piece = 0;
  size_t begin = 0;
  while (true) {
    const size_t dot = version.find('.', begin);
    const std::string_view text =
        version.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
    if (piece == index) return ReadInt32(text).value_or(0);
    if (dot == std::string_view::npos) return 0;
    begin = dot + 1;
    ++piece;
  }
}

int32_t VornVersionCheck::MajorVersion(std::string_view version) { return PartialVersion(version, 0); }
int32_t VornVersionCheck::MinorVersion(std::string_view version) { return PartialVersion(version, 1); }
int32_t VornVersionCheck::PatchVersion(std::string_view version) { return PartialVersion(version, 2); }

VornVersionCheck::Version VornVersionCheck::Parse(std::string_view version) {
  return {MajorVersion(version), MinorVersion(version), PatchVersion(version)};
}

bool VornVersionCheck::LessThan(std::string_view versionA, std::string_view versionB) {
  const Version a = Parse(versionA);
  const Version b = Parse(versionB);
  if (a.major != b.major) return a.major < b.major;
  if (a.minor != b.minor) return a.minor < b.minor;
  return a.patch < b.patch;
}

bool VornVersionCheck::GreaterThan(std::string_view versionA, std::string_view versionB) {
  return !LessThan(versionA, versionB) && LessThan(versionB, versionA);
}

bool VornVersionCheck::GreaterThanOrEqual(std::string_view versionA, std::string_view versionB) {
  return !LessThan(versionA, versionB);
}

bool VornVersionCheck::LessThanOrEqual(std::string_view versionA, std::string_view versionB) {
  return LessThan(versionA, versionB) || !LessThan(versionB, versionA);
}

bool VornVersionCheck::Equal(std::string_view versionA, std::string_view versionB) {
  return !LessThan(versionA, versionB) && !LessThan(versionB, versionA);
}

}  // namespace vorn
