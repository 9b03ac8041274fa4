// Error texts and number formatting behind the JSON record helpers (engine/core/Json.h).
// Depends on fmt and nlohmann-json; pure functions, any thread.
#include "engine/core/Json.h"

#include <charconv>
#include <system_error>

#include <fmt/format.h>

namespace engine::json_detail {
namespace {

std::string Where(const Location& at) {
  if (at.path.empty()) return std::string(at.record);
  return fmt::format("{} member \"{}\"", at.record, at.path);
}

}  // namespace

void ThrowWrongType(const Location& at, std::string_view expected, std::string_view got) {
  throw JsonError(fmt::format("{}: expected {}, got {}; fix the value or remove the member to keep its default",
                              Where(at), expected, got));
}

void ThrowOutOfRange(const Location& at, std::string_view what) {
  throw JsonError(fmt::format("{}: {} out of range for the member's type", Where(at), what));
}

void ThrowUnknownMember(const Location& at, std::string_view member) {
  throw JsonError(
      fmt::format("{} has no member \"{}\" (at \"{}\"); remove it from the JSON or declare it in "
                  "engine::Fields<{}>",
                  at.record, member, at.path, at.record));
}

void ThrowNotFinite(const Location& at) {
  throw JsonError(fmt::format("{}: NaN and infinity have no JSON text; store a finite number", Where(at)));
}

void ThrowForeign(const Location& at, const std::exception& e) {
  throw JsonError(fmt::format("{}: {}", Where(at), e.what()));
}

double ShortestFloat(float value) {
  // fmt prints the shortest decimal that reads back as this float; the double nearest to that
  // decimal prints the same way through nlohmann, so 0.1f becomes "0.1", not 0.10000000149011612.
  std::string text = fmt::format("{}", value);
  double result = 0.0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size()) return static_cast<double>(value);
  return result;
}

std::string Child(const std::string& path, std::string_view member) {
  if (path.empty()) return std::string(member);
  return fmt::format("{}.{}", path, member);
}

std::string Index(const std::string& path, size_t index) { return fmt::format("{}[{}]", path, index); }

nlohmann::json Parse(std::string_view text, std::string_view what) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {  // syntax errors, and numbers beyond a double (out_of_range)
    throw JsonError(fmt::format("malformed JSON for {}: {}", what, e.what()));
  }
}

}  // namespace engine::json_detail
