// IntPair: two integers (x, y) as designers enter them, for ranges such as a coin's value.
// A plain record with JSON fields "x" and "y". Any thread.
#pragma once

#include <string_view>
#include <tuple>

#include "engine/core/Json.h"

namespace game {

struct IntPair {
  int x = 0;
  int y = 0;
  bool operator==(const IntPair&) const = default;
};

}  // namespace game

template <>
struct engine::Fields<game::IntPair> {
  static constexpr std::string_view Name = "IntPair";
  static constexpr auto List =
      std::make_tuple(engine::Field("x", &game::IntPair::x), engine::Field("y", &game::IntPair::y));
};
