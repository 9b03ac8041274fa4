// Fuzz target: version texts, as the running build and the remote settings give them. The input
// is two texts split at the first newline; the comparisons must order them consistently.
// Depends on core/settings VornVersionCheck. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <fmt/format.h>

#include "core/settings/VornVersionCheck.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorn::VornVersionCheck;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string_view a = input.substr(0, newline);
  const std::string_view b = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

  const VornVersionCheck::Version parsed = VornVersionCheck::Parse(a);
  if (parsed.major != VornVersionCheck::MajorVersion(a) || parsed.minor != VornVersionCheck::MinorVersion(a) ||
      parsed.patch != VornVersionCheck::PatchVersion(a))
    fuzz::Broken("Parse disagrees with the single-number readers");
  for (int index = -1; index <= 4; ++index) (void)VornVersionCheck::PartialVersion(a, index);

  const bool less = VornVersionCheck::LessThan(a, b);
  const bool greater = VornVersionCheck::GreaterThan(a, b);
  const bool equal = VornVersionCheck::Equal(a, b);
  if (int{less} + int{greater} + int{equal} != 1)
    fuzz::Broken(fmt::format("versions \"{}\" and \"{}\" are not exactly one of older, newer, equal", a, b));
  if (VornVersionCheck::LessThan(b, a) != greater || VornVersionCheck::GreaterThanOrEqual(a, b) == less ||
      VornVersionCheck::LessThanOrEqual(a, b) == greater || !VornVersionCheck::Equal(a, a))
    fuzz::Broken(fmt::format("the comparisons of \"{}\" and \"{}\" contradict each other", a, b));
  return 0;
}
