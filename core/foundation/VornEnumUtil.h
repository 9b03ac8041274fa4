// VornEnumUtil: case-insensitive parsing of enumeration texts — a member name, a
// comma-separated list of names (values combined), or an integer text. An enumeration makes
// its names known by specialising vorn::EnumMembers<T>. Depends on engine/core Log for the
// one warning of ParseEnum. Stateless; any thread.
#pragma once

#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TextCompare.h"

namespace vorn {

// Specialise with `static constexpr std::array<std::pair<std::string_view, T>, N> List` for
// each enumeration whose names should parse:
//   template <> struct vorn::EnumMembers<GameState> {
//     static constexpr std::array List{std::pair{std::string_view("Lobby"), GameState::Lobby}, ...};
//   };
template <class T>
struct EnumMembers {};

class VornEnumUtil {
 public:
  // True when TryParseEnum would succeed.
  template <class T>
  [[nodiscard]] static bool CanBeParsedToEnum(std::string_view value) {
    T ignored{};
    return Parse<T>(value, ignored).empty();
  }

  // The parsed value; on failure logs the warning "Enum Parsing failed: <reason>" and returns
  // the zero value.
  template <class T>
  [[nodiscard]] static T ParseEnum(std::string_view value) {
    T result{};
    const std::string error = Parse<T>(value, result);
    if (error.empty()) return result;
    engine::Log::Warning("Enum Parsing failed: " + error);
    return T{};
  }

  // On success stores the value and returns true; otherwise stores the zero value and
  // returns false, without a warning.
  template <class T>
  static bool TryParseEnum(std::string_view value, T& result) {
    if (Parse<T>(value, result).empty()) return true;
    result = T{};
    return false;
  }

 private:
  static std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
  }

  // Parses into `result`; returns the reason of a failure, empty on success.
  template <class T>
  static std::string Parse(std::string_view value, T& result) {
    if constexpr (!std::is_enum_v<T>) {
      return "the type to parse into must be an enumeration";
    } else {
      using U = std::underlying_type_t<T>;
      const std::string_view text = Trim(value);
      if (text.empty()) return "the text is empty; pass a member name or a number";
      const char first = text.front();
      if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        std::string_view digits = text;
        if (first == '+') digits.remove_prefix(1);
        U number{};
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size())
          return "requested value '" + std::string(text) + "' is not a number in the enumeration's range";
        result = static_cast<T>(number);
        return {};
      }
      U combined = 0;
      size_t start = 0;
      while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string_view name =
            Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        bool found = false;
        if constexpr (requires { EnumMembers<T>::List; }) {
          for (const auto& [memberName, member] : EnumMembers<T>::List) {
            if (engine::EqualsIgnoreCase(memberName, name)) {
              combined = static_cast<U>(combined | static_cast<U>(member));
              found = true;
              break;
            }
          }
        }
        if (!found) return "requested value '" + std::string(name) + "' was not found";
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
      result = static_cast<T>(combined);
      return {};
    }
  }
};

}  // namespace vorn
