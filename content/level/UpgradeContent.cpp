// UpgradeContent: the upgrade manager's designer data. Depends on game/economy, the shipped
// card assets and content/level TurretTemplates. Main thread only.
#include "content/level/UpgradeContent.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/level/TurretTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "game/combat/TurretData.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/UpgradeManager.h"

namespace content {
namespace {

std::shared_ptr<game::CardUpgrade> Card(const char* name) {
  auto card = engine::Resources::Load<game::CardUpgrade>(name);
  if (!card) throw std::runtime_error(fmt::format("the card asset \"{}\" is missing; reinstall the game", name));
  return card;
}

}  // namespace

game::UpgradeManager& BuildUpgradeManager(game::CameraController* cameras) {
  engine::GameObject& object = engine::GameObject::Create("UpgradeManager");
  object.SetActive(false);
  auto& manager = object.AddComponent<game::UpgradeManager>();
  manager.SetDefaultCars({engine::TemplateRef("RailCarLead"), engine::TemplateRef("RailCarTrailing")});
  // A fresh train fights with the lead car's two turrets; the second car's points are for sale.
  manager.SetDefaultTurret({{.turretType = game::TurretType::HumanTurret, .idPoint = 0, .Level = 0},
                            {.turretType = game::TurretType::GunTurret, .idPoint = 1, .Level = 0}});
  manager.SetRailCars({engine::TemplateRef("RailCarTrailing")});
  manager.SetHeroTurret(TurretTemplate(game::TurretType::HumanTurret));
  manager.SetGunTurret(TurretTemplate(game::TurretType::GunTurret));
  manager.SetCardBuyHero(Card("Cards/CardBuyHero"));
  manager.SetCardBuyGun(Card("Cards/CardBuyGun"));
  manager.SetCarBuyRailCar(Card("Cards/CardBuyRailCar"));
  manager.SetCameraController(cameras);
  object.SetActive(true);
  return manager;
}

}  // namespace content
