// The level world builder and the registration of the level's templates. Depends on the
// game layer, engine/render, engine/nav, engine/ui and the level template files. Main thread
// only.
#include "content/level/LevelWorld.h"

#include <string>
#include <vector>

#include "content/level/AdsContent.h"
#include "content/level/CameraRig.h"
#include "content/level/CardListContent.h"
#include "content/level/CombatTemplates.h"
#include "content/level/EconomyTemplates.h"
#include "content/level/FloatingTextTemplates.h"
#include "content/level/HudTemplates.h"
#include "content/level/Layers.h"
#include "content/level/LocationTemplates.h"
#include "content/level/SpawnerContent.h"
#include "content/level/TrainTemplates.h"
#include "content/level/TurretTemplates.h"
#include "content/level/UpgradeContent.h"
#include "content/level/ZombieTemplate.h"
#include "core/sound/SoundAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/AstarPath.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/RocketExplosion.h"
#include "game/combat/TargetManager.h"
#include "game/economy/DollarPool.h"
#include "game/economy/DolllarSpawner.h"
#include "game/economy/MoneySpawer.h"
#include "game/economy/UpgradeManager.h"
#include "game/economy/WorldMessageManager.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GlobalUpdate.h"
#include "game/flow/JobSystem.h"
#include "game/world/LocationManager.h"

namespace content {

void RegisterLevelTemplates() {
  RegisterTrainTemplates();
  RegisterLocationTemplates();
  RegisterZombieTemplate();
  RegisterCombatTemplates();
  RegisterTurretTemplates();
  RegisterCardListTemplates();
  RegisterSpawnEffectTemplate();
  RegisterEconomyTemplates();
  RegisterFloatingTextTemplates();
}

namespace {

// An inactive object, so its components are configured before their creation hooks run also
// when the world is built outside a scene builder; Activate switches it on afterwards.
engine::GameObject& Inactive(const char* name, bool ui = false, engine::Transform* parent = nullptr) {
  engine::GameObject& object = ui ? engine::ui::UiObject::Create(name, parent) : engine::GameObject::Create(name);
  object.SetActive(false);
  return object;
}

}  // namespace

LevelWorld BuildLevelWorld() {
  LevelWorld world;
  ApplyLevelLayerMatrix();

  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera.SetBackgroundColor({0.55f, 0.7f, 0.85f, 1.0f});
  camera.SetFieldOfView(55.0f);
  camera.SetFarClipPlane(400.0f);
  cameraObject.transform().SetPosition({0.0f, 14.0f, -16.0f});
  cameraObject.transform().SetRotation(engine::Euler(35.0f, 0.0f, 0.0f));
  world.camera = engine::Ref<engine::Camera>(&camera);

  engine::GameObject& lightObject = engine::GameObject::Create("Directional Light");
  auto& light = lightObject.AddComponent<engine::Light>();
  light.SetType(engine::LightType::Directional);
  light.SetIntensity(1.0f);
  lightObject.transform().SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));

  // Left inactive: the game flow wires it and switches it on (its creation enters the lobby);
  // drivers that only publish states use it as it is.
  auto& gameManager = Inactive("GameManager").AddComponent<game::GameManager>();
  world.gameManager = engine::Ref<game::GameManager>(&gameManager);
  world.cameraController = BuildCameraRig(camera, gameManager).controller;
  world.targetManager = engine::Ref<game::TargetManager>(
      &engine::GameObject::Create("TargetManager").AddComponent<game::TargetManager>());

  // Pointer and touch input for every canvas of the level (HUD, the default UX's windows).
  engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();

  engine::GameObject& driver = engine::GameObject::Create("GlobalUpdate");
  driver.AddComponent<game::GlobalUpdate>();

  // The grid is placed and sized for each location by the location manager.
  engine::GameObject& pathfinding = engine::GameObject::Create("Pathfinding");
  pathfinding.AddComponent<engine::AstarPath>().AddGridGraph();

  engine::GameObject& levels = Inactive("LocationManager");
  auto& manager = levels.AddComponent<game::LocationManager>();
  manager.SetGameLevels(
      {engine::TemplateRef("Location1"), engine::TemplateRef("Location2"), engine::TemplateRef("Location3")});
  world.locationManager = engine::Ref<game::LocationManager>(&manager);

  engine::GameObject& coins = Inactive("MoneySpawner");
  coins.AddComponent<game::MoneySpawer>().SetPrefabMoney(engine::TemplateRef("Coin"));

  engine::GameObject& explosions = Inactive("RocketExplosion");
  auto& rocketExplosion = explosions.AddComponent<game::RocketExplosion>();
  rocketExplosion.SetParticleExplosion(engine::TemplateRef("RocketExplosionEffect"));
  rocketExplosion.SetSoundExplosion(engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundExplosion"));

  // Screen space: the HUD follows the game state; the dollar icons live on its canvas, their
  // positions in pixels, and fly to the money icon in its top panel.
  world.hud = BuildHud(gameManager);
  engine::Transform& counter = *world.hud.moneyCounter;
  world.moneyCounter = world.hud.moneyCounter;

  engine::GameObject& dollars = Inactive("Dollars", true, &world.hud.canvas->transform());
  auto& pool = dollars.AddComponent<game::DollarPool>();
  pool.SetPrefab(engine::TemplateRef("DollarIcon"));
  pool.SetContent(&dollars.transform());
  pool.SetStartSize(20);
  auto& spawner = dollars.AddComponent<game::DolllarSpawner>();
  spawner.SetPool(&pool);
  spawner.SetParticlePrafab(engine::TemplateRef("DollarParticle"));
  spawner.SetContent(&dollars.transform());
  spawner.SetEnabledDollar(true);
  spawner.SetEnabledParticle(true);

  engine::GameObject& jobs = Inactive("JobSystem");
  auto& jobSystem = jobs.AddComponent<game::JobSystem>();
  jobSystem.SetTargetMoveDollar(&counter);
  world.jobSystem = engine::Ref<game::JobSystem>(&jobSystem);
  for (engine::GameObject* object : {&levels, &coins, &explosions, &dollars, &jobs}) object->SetActive(true);
  AddHudCardList(world.hud, &spawner);
  world.worldMessages = engine::Ref<game::WorldMessageManager>(&BuildWorldMessages());
  world.enemyManager = engine::Ref<game::EnemyManager>(&BuildEnemySpawner());
  // The saved train's make-up; the spawner's cap grows with its turrets.
  world.upgradeManager = engine::Ref<game::UpgradeManager>(&BuildUpgradeManager(world.cameraController.Get()));
  world.enemyManager->SetUpgradeManager(world.upgradeManager.Get());
  BuildAds(gameManager);
  return world;
}

}  // namespace content
