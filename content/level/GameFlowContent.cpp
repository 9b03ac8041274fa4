// GameFlowContent: the flow's scene bindings. Depends on the level world, game/flow,
// game/economy, core/ux, core/sound, engine/ui and engine/core Resources. Main thread only.
#include "content/level/GameFlowContent.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "content/level/CardListContent.h"
#include "core/sound/SoundAsset.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/flow/Tutorial.h"

namespace content {

namespace {

std::shared_ptr<game::CardUpgrade> Card(std::string_view name) {
  auto card = engine::Resources::Load<game::CardUpgrade>(std::string(name));
  if (!card) throw std::runtime_error(fmt::format("the card asset \"{}\" is missing; reinstall the game", name));
  return card;
}

// The hand pointer: a bright marker in the lobby window, so it shows only with the cards it
// points at. It stays hidden until the first level start: the tutorial follows purchases only
// from then on, and a rail car bought in the first lobby at the hand's sign would not count.
engine::ui::RectTransform& BuildHand(engine::Transform& lobbyWindow) {
  engine::GameObject& hand = engine::ui::UiObject::Create("TutorialHand", &lobbyWindow);
  engine::ui::RectTransform& rect = engine::ui::UiObject::Rect(hand);
  rect.SetSizeDelta({56.0f, 56.0f});
  auto& image = hand.AddComponent<engine::ui::Image>();
  image.SetColor(engine::Color{1.0f, 0.85f, 0.1f, 1.0f});
  // It lies over the card it points at: a click must reach the card.
  image.SetRaycastTarget(false);
  hand.SetActive(false);
  return rect;
}

}  // namespace

game::GameManager& StartGameFlow(const LevelWorld& world) {
  game::GameManager* manager = world.gameManager.Get();
  if (manager == nullptr || !world.locationManager || !world.enemyManager || !world.upgradeManager ||
      !world.hud.windowLobby)
    throw std::logic_error("StartGameFlow: the level world is incomplete; build it with BuildLevelWorld first");
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  std::vector<std::shared_ptr<game::CardUpgrade>> cards;
  for (std::string_view name : kShippedCards) cards.push_back(Card(name));

  engine::GameObject& tutorialObject = engine::GameObject::Create("Tutorial");
  tutorialObject.SetActive(false);
  auto& tutorial = tutorialObject.AddComponent<game::Tutorial>();
  tutorial.SetTouch(&BuildHand(world.hud.windowLobby->transform()));
  tutorial.SetListUpgradeUI(world.hud.cardList.Get());
  tutorial.SetUpgradeBuyRail(Card("Cards/CardBuyRailCar"));
  tutorial.SetUpgradeBuyTurret(Card(kShippedCards[0]));
  tutorial.SetPlayerData(wallet);
  tutorial.SetOffset({0.0f, -40.0f, 0.0f});
  tutorialObject.SetActive(true);

  manager->SetGameSetting(engine::Resources::Load<game::GameSetting>("GameSetting"));
  manager->SetPlayerData(wallet);
  manager->SetLocationManager(world.locationManager.Get());
  manager->SetEnemyManager(world.enemyManager.Get());
  manager->SetCameraController(world.cameraController.Get());
  manager->SetUpgradeManager(world.upgradeManager.Get());
  manager->SetTutorial(&tutorial);
  manager->SetAssetFon(engine::Resources::Load<vorn::SoundAsset>("Sounds/MusicLevel"));
  manager->SetTrainController(engine::TemplateRef("Train"));
  auto settings =
      engine::Resources::Load<vorn::VOrnDefaultUxSettings>(std::string(vorn::VOrnDefaultUxSettings::kResourceName));
  manager->SetSettings(settings);
  if (engine::ui::Button* open = world.hud.settingsButton.Get(); open != nullptr && settings)
    open->onClick.AddPersistentListener(*settings, &vorn::VOrnDefaultUxSettings::OpenWindowSettings);
  manager->SetCards(std::move(cards));
  if (engine::ui::Button* start = world.hud.startButton.Get())
    start->onClick.AddPersistentListener(*manager, &game::GameManager::StartGame);
  if (engine::ui::Button* next = world.hud.continueButton.Get())
    next->onClick.AddPersistentListener(*manager, &game::GameManager::CompleteGame);
  manager->gameObject().SetActive(true);
  return *manager;
}

}  // namespace content
