// The level scene's world: the update driver and movement jobs, the pathfinding setup, the
// location manager with its templates, the game state, the target manager, the zombie spawner,
// the coin, dollar-icon and rocket-explosion spawners, the HUD with the money counter the icons
// fly to, the floating money texts, the camera with its rig of virtual cameras and a light.
// Depends on the game layer and the level templates. Main thread only.
#pragma once

#include "content/level/HudTemplates.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {
class CameraController;
class EnemyManager;
class GameManager;
class JobSystem;
class LocationManager;
class TargetManager;
class UpgradeManager;
class WorldMessageManager;
}  // namespace game

namespace content {

// What the world builder made, for drivers, tests and benchmarks.
struct LevelWorld {
  engine::Ref<engine::Camera> camera;
  engine::Ref<game::JobSystem> jobSystem;
  engine::Ref<game::LocationManager> locationManager;
  engine::Ref<engine::Transform> moneyCounter;
  engine::Ref<game::GameManager> gameManager;
  engine::Ref<game::TargetManager> targetManager;
  engine::Ref<game::EnemyManager> enemyManager;
  engine::Ref<game::CameraController> cameraController;
  engine::Ref<game::UpgradeManager> upgradeManager;
  // The HUD canvas: windows per game state, top panel, card list, start and continue buttons.
  Hud hud;
  engine::Ref<game::WorldMessageManager> worldMessages;
};

// Registers every template of the level (train, cars, turrets, locations, zombie, bullets, coins,
// icons, effects).
void RegisterLevelTemplates();
// Builds the level's world into the active scene; templates must be registered.
LevelWorld BuildLevelWorld();

}  // namespace content
