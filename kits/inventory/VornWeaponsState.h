// VornWeaponsState: one numeric stat of a weapon item — its kind, value, icon, and the prefix
// and suffix of its text — and the weapon kinds and stat kinds. Depends on CultureInfo.
// A value type; any thread.
#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "core/foundation/CultureInfo.h"
#include "engine/core/Json.h"

namespace vorn {

enum class TypeWeapons { Pistol = 0, SemiAutomaticWeapons = 1, Shotgun = 2, Rifle = 3, SniperRifle = 4 };

enum class TypeStateWeapons {
  Damage = 0,
  Accuracy = 1,
  RateOfFire = 2,
  Range = 3,
  CriticalHitChance = 4,
  CriticalDamage = 5,
  Ammunition = 6,
  Recharge = 7,
  NumberOfBullets = 8,
  AimingTime = 9,
  DamageOverTime = 10,
  ExplosionRadius = 11
};

struct VornWeaponsState {
  TypeStateWeapons typeStateWeapons = TypeStateWeapons::Damage;
  float valueState = 0.0f;
  // Name of the stat's sprite; empty for none.
  std::string iconsState;
  std::string prefix;
  std::string suffix;

  // "-" for a value of 0; otherwise prefix, the value with one decimal in the culture's
  // format ("12.5", "12,5"), and suffix.
  [[nodiscard]] std::string GetTextData(const CultureInfo& culture) const;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornWeaponsState> {
  using S = vorn::VornWeaponsState;
  static constexpr std::string_view Name = "VornWeaponsState";
  static constexpr auto List =
      std::make_tuple(engine::Field("typeStateWeapons", &S::typeStateWeapons),
                      engine::Field("valueState", &S::valueState), engine::Field("iconsState", &S::iconsState),
                      engine::Field("prefix", &S::prefix), engine::Field("suffix", &S::suffix));
};
