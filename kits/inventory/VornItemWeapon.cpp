// VornItemWeapon: combat power and the weapon cell's set-up. Depends on VornUiItemWeapons.
// Main thread only.
#include "kits/inventory/VornItemWeapon.h"

#include <cmath>
#include <limits>

#include "kits/inventory/VornUiItemWeapons.h"

namespace vorn {
namespace {
float StatValue(const VornItemWeapon& weapon, TypeStateWeapons kind) {
  const VornWeaponsState* state = weapon.GetState(kind);
  return state != nullptr ? state->valueState : 0.0f;
}
}  // namespace

int VornItemWeapon::Cp() const {
  const float power =
      StatValue(*this, TypeStateWeapons::Damage) * (StatValue(*this, TypeStateWeapons::Accuracy) / 60.0f);
  if (std::isnan(power)) return 0;
  // 2^31 as a float; anything at or past it does not fit an int.
  constexpr float kLimit = 2147483648.0f;
  if (power >= kLimit) return std::numeric_limits<int>::max();
  if (power <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(power);
}

const VornWeaponsState* VornItemWeapon::GetState(TypeStateWeapons state) const {
  for (const auto& s : weaponsStates)
    if (s.typeStateWeapons == state) return &s;
  return nullptr;
}

void VornItemWeapon::Init(VornInventory* inventory, VornItemUI* ui) {
  VornItem::Init(inventory, ui);
  currentUiWeapon = engine::Ref<VornUiItemWeapons>(dynamic_cast<VornUiItemWeapons*>(ui));
  if (ui != nullptr) ui->SetIcons(IconSprite());
  if (VornUiItemWeapons* cell = currentUiWeapon.Get()) {
    cell->SetCp(Cp());
    cell->SetLevelValue(level);
    cell->SetColorRare(rare);
    cell->SetCountStars(static_cast<int>(rare));
  }
}

VornUiItemWeapons* VornItemWeapon::CurrentUiWeapon() const { return currentUiWeapon.Get(); }

}  // namespace vorn
