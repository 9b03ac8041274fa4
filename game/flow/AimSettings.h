// AimSettings: an aiming tuning asset (aim speed, target layer mask). Turrets take their
// aiming values from their own settings, so nothing reads it; it exists for designer data.
// Depends on engine/core Resources. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>

#include "engine/core/Resources.h"

namespace game {

class AimSettings : public engine::Asset<AimSettings> {
 public:
  // Turn speed while aiming.
  [[nodiscard]] float SpeedAim() const { return _speedAim; }
  // Layers that count as targets (bit n for layer n).
  [[nodiscard]] std::int32_t MaskTarget() const { return _maskTarget; }

 private:
  friend struct engine::Fields<AimSettings>;
  float _speedAim = 0;
  std::int32_t _maskTarget = 0;
};

}  // namespace game

template <>
struct engine::Fields<game::AimSettings> {
  using S = game::AimSettings;
  static constexpr std::string_view Name = "AimSettings";
  static constexpr auto List =
      std::make_tuple(engine::Field("speedAim", &S::_speedAim), engine::Field("maskTarget", &S::_maskTarget));
};
