// CaseNames: readable, stable names for the cases of parameterised tests, made from a text that
// describes each case (test names take only letters, digits and underscores). Any thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace railwarden::testing {

// Letters and digits stay; a minus sign becomes "Minus" (a dash between digits, as in a date,
// does not), "+" "Plus", "#" "Hash"; every other run of ASCII punctuation or spaces becomes one
// "_"; other bytes become their hex code. "x -0.5 to #FF" gives "x_Minus0_5_to_HashFF", "1e-06"
// gives "1eMinus06"; an empty text gives "Empty".
inline std::string CaseName(std::string_view text) {
  auto at = [&](size_t i) -> char { return i < text.size() ? text[i] : '\0'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char before = i > 0 ? text[i - 1] : '\0';
    const char after = at(i + 1);
    const bool sign = c == '-' && (isDigit(after) || isLetter(after)) &&
                      (!(isDigit(before) || isLetter(before)) || (isLetter(before) && isDigit(after)));
    if (isDigit(c) || isLetter(c))
      name += c;
    else if (sign)
      name += "Minus";
    else if (c == '+')
      name += "Plus";
    else if (c == '#')
      name += "Hash";
    else if (static_cast<unsigned char>(c) >= 0x80)
      name += fmt::format("{:02X}", static_cast<unsigned char>(c));
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "Empty" : name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P: names each case by CaseName(describe(param));
// a case whose description repeats an earlier one's gets "_2", "_3"... after it. The suite's
// macro builds the generator anew for every name it asks for (once per test and case), so the
// names given live in one table per call site (each describe lambda is its own type).
template <class Describe>
auto NameCasesBy(Describe describe) {
  return [describe = std::move(describe)](const auto& info) {
    static std::map<size_t, std::string> byIndex;
    static std::set<std::string> taken;
    if (auto known = byIndex.find(info.index); known != byIndex.end()) return known->second;
    const std::string base = CaseName(describe(info.param));
    std::string name = base;
    for (int n = 2; !taken.insert(name).second; ++n) name = fmt::format("{}_{}", base, n);
    byIndex.emplace(info.index, name);
    return name;
  };
}

}  // namespace railwarden::testing
