// TurretSettings: the shared tuning asset of one turret kind — range, reload speed, shot delay
// and spread, each growing with the level of the kind's upgrade card (read anew at every use).
// Depends on engine/core Resources and CardUpgrade. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/core/Resources.h"

namespace game {

class CardUpgrade;

class TurretSettings : public engine::Asset<TurretSettings> {
 public:
  // Shortest delay between two shots, whatever the card level.
  static constexpr float kMinDelayShot = 0.05f;

  // Range: distanceAttack + 0.5 per card level.
  [[nodiscard]] float DistanceAttack() const;
  // Reload speed: speedReload + 0.01 per card level.
  [[nodiscard]] float SpeedReload() const;
  // Delay between shots: delayShot - 0.01 per card level, never below kMinDelayShot.
  [[nodiscard]] float DelayShot() const;
  // Spread: spread - 0.01 per card level, clamped to [0, 1].
  [[nodiscard]] float Spread() const;
  [[nodiscard]] float SpeedAim() const { return _speedAim; }
  [[nodiscard]] int Damage() const { return _damage; }

  // The card whose level raises the values: the one set, else the asset named by the
  // "cardUpdateState" field (loaded on first use; a name without an asset is a std::runtime_error).
  // Without either the values stay at their base (card level 0).
  [[nodiscard]] std::shared_ptr<CardUpgrade> CardUpdateState() const;
  // The card level the properties use now.
  [[nodiscard]] int CardLevel() const;

  // --- designer data, for content and tests ---
  void SetCardUpdateState(std::shared_ptr<CardUpgrade> card) { _card = std::move(card); }
  void SetDistanceAttack(float value) { _distanceAttack = value; }
  void SetSpeedReload(float value) { _speedReload = value; }
  void SetDelayShot(float value) { _delayShot = value; }
  void SetSpread(float value) { _spread = value; }

 private:
  friend struct engine::Fields<TurretSettings>;

  float _speedAim = 0;
  float _distanceAttack = 0;
  int _damage = 1;
  float _speedReload = 1;
  float _delayShot = 0.1f;
  float _spread = 0;
  std::string _cardUpdateState;
  std::string _cardUpgradeModel;
  mutable std::shared_ptr<CardUpgrade> _card;
};

}  // namespace game

template <>
struct engine::Fields<game::TurretSettings> {
  using S = game::TurretSettings;
  static constexpr std::string_view Name = "TurretSettings";
  static constexpr auto List = std::make_tuple(
      engine::Field("speedAim", &S::_speedAim), engine::Field("distanceAttack", &S::_distanceAttack),
      engine::Field("damage", &S::_damage), engine::Field("speedReload", &S::_speedReload),
      engine::Field("delayShot", &S::_delayShot), engine::Field("spread", &S::_spread),
      engine::Field("cardUpdateState", &S::_cardUpdateState), engine::Field("cardUpgradeModel", &S::_cardUpgradeModel));
};
