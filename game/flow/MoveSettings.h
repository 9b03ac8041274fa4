// MoveSettings: zombie path-following tuning (the distance at which a waypoint counts as
// reached). Depends on engine/core Resources. Main thread only.
#pragma once

#include <string_view>
#include <tuple>

#include "engine/core/Resources.h"

namespace game {

class MoveSettings : public engine::Asset<MoveSettings> {
 public:
  // Distance at which a zombie counts a path waypoint as reached.
  [[nodiscard]] float NextWayPointDistance() const { return _nextWayPointDistance; }

 private:
  friend struct engine::Fields<MoveSettings>;
  float _nextWayPointDistance = 0;
};

}  // namespace game

template <>
struct engine::Fields<game::MoveSettings> {
  using S = game::MoveSettings;
  static constexpr std::string_view Name = "MoveSettings";
  static constexpr auto List = std::make_tuple(engine::Field("nextWayPointDistance", &S::_nextWayPointDistance));
};
