// VornItemWeapon: the weapon item — kind, level and stats — with its combat power, and the
// set-up of its weapon cell. Depends on VornItem, VornWeaponsState and VornUiItemWeapons.
// Main thread only.
#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "kits/inventory/VornItem.h"
#include "kits/inventory/VornWeaponsState.h"

namespace vorn {

class VornUiItemWeapons;

class VornItemWeapon : public VornItemAsset<VornItemWeapon> {
 public:
  TypeWeapons typeWeapons = TypeWeapons::Pistol;
  int level = 1;
  std::vector<VornWeaponsState> weaponsStates;

  // Combat power: Damage × (Accuracy / 60) in single precision, truncated toward zero; a
  // missing stat counts as 0, and a power beyond the int range saturates (NaN gives 0).
  [[nodiscard]] int Cp() const;
  // The first stat of that kind, or null.
  [[nodiscard]] const VornWeaponsState* GetState(TypeStateWeapons state) const;
  // Stores the inventory and cell, shows the icon and, on a weapon cell, power, level,
  // rarity colours and stars.
  void Init(VornInventory* inventory, VornItemUI* ui) override;
  // The cell as a weapon cell, or null.
  [[nodiscard]] VornUiItemWeapons* CurrentUiWeapon() const;

 private:
  engine::Ref<VornUiItemWeapons> currentUiWeapon;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornItemWeapon> {
  using S = vorn::VornItemWeapon;
  static constexpr std::string_view Name = "VornItemWeapon";
  static constexpr auto List = std::make_tuple(
      engine::Field("icons", &S::icons), engine::Field("rare", &S::rare), engine::Field("typeWeapons", &S::typeWeapons),
      engine::Field("level", &S::level), engine::Field("weaponsStates", &S::weaponsStates));
};
