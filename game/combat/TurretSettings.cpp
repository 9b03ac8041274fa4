// TurretSettings: the card-level rules of a turret kind's tuning. Depends on CardUpgrade and
// engine/core Resources. Main thread only.
#include "game/combat/TurretSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "game/economy/CardUpgrade.h"

namespace game {

// Card-scaled values are computed on each call from a base field plus a per-level step, so a card
// upgrade shows at the next read. The card itself is resolved here once and kept in _card, while a
// failed load keeps nothing and is tried again next time.
std::shared_ptr<CardUpgrade> TurretSettings::CardUpdateState() const {
  if (!_card && !_cardUpdateState.empty()) {
    _card = engine::Resources::Load<CardUpgrade>(_cardUpdateState);
    if (!_card)
      throw std::runtime_error(
          fmt::format("TurretSettings '{}': no card asset '{}'; name a file under Cards/", Name(), _cardUpdateState));
  }
  return _card;
}

int TurretSettings::CardLevel() const {
  const std::shared_ptr<CardUpgrade> card = CardUpdateState();
  return card ? card->Level() : 0;
}

float TurretSettings::DistanceAttack() const { return _distanceAttack + 0.5f * static_cast<float>(CardLevel()); }

float TurretSettings::SpeedReload() const { return _speedReload + 0.01f * static_cast<float>(CardLevel()); }

float TurretSettings::DelayShot() const {
  // With the default base of 0.1, level 3 gives 0.07, and level 6 would give 0.04 but is raised to
  // 0.05.
  return std::clamp(_delayShot + static_cast<float>(CardLevel()) / -100.0f, kMinDelayShot,
                    std::numeric_limits<float>::max());
}

float TurretSettings::Spread() const {
  return std::clamp(_spread + static_cast<float>(CardLevel()) / -100.0f, 0.0f, 1.0f);
}

}  // namespace game
