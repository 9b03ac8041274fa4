// ExtensionString: the game's compact money text — plain below 1,000, else thousands (K),
// millions (M) or billions (B) with at most one or two decimals, after subtracting a fixed
// amount per band. Culture-invariant (a point as decimal separator). Stateless; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class ExtensionString {
 public:
  ExtensionString() = delete;

  // "999", "1K", "1.5K", "12.3K", "123K", "1.2M", "123M", "2.14B"; negatives as plain numbers.
  [[nodiscard]] static std::string FormatNumber(std::int32_t n);
  // The same bands for a float; below 1,000 the float's shortest general text ("999.5",
  // "1E-05"); a value that is not finite gives "NaN", "Infinity" or "-Infinity".
  [[nodiscard]] static std::string FormatNumber(float n);
};

}  // namespace game
