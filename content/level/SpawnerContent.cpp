// SpawnerContent: the spawn puff and the spawner objects of the level. Depends on game/combat
// EnemyManager, PoolEnemy and ParticleController, engine/render ParticleSystem. Main thread only.
#include "content/level/SpawnerContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/ParticleController.h"
#include "game/combat/PoolEnemy.h"

namespace content {
namespace {

// Zombies made up front: the cap of a well-armed train, so a full level rarely instantiates.
constexpr int kStartZombies = 12;

engine::GameObject& BuildSpawnEffect() {
  engine::GameObject& root = engine::GameObject::Create("ZombieSpawnEffect");
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  auto& main = particles.main();
  main.duration = 0.5f;
  main.loop = false;
  main.startLifetime = engine::ParticleRange(0.4f, 0.9f);
  main.startSpeed = engine::ParticleRange(0.5f, 2.0f);
  main.startSize = engine::ParticleRange(0.4f, 0.9f);
  main.startColor = engine::Color{0.45f, 0.38f, 0.3f, 0.8f};
  main.gravityModifier = -0.1f;
  main.maxParticles = 16;
  main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  particles.emission().rateOverTime = 0.0f;
  particles.emission().bursts = {engine::ParticleBurst{0.0f, 16}};
  particles.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  particles.shape().radius = 0.5f;
  root.AddComponent<game::ParticleController>().SetParticleSystem(&particles);
  return root;
}

}  // namespace

void RegisterSpawnEffectTemplate() {
  engine::Templates::Register("ZombieSpawnEffect", []() -> engine::GameObject& { return BuildSpawnEffect(); });
}

game::EnemyManager& BuildEnemySpawner() {
  engine::GameObject& object = engine::GameObject::Create("EnemyManager");
  object.SetActive(false);
  auto& pool = object.AddComponent<game::PoolEnemy>();
  pool.SetPrefab(engine::TemplateRef("Zombie"));
  pool.SetStartSize(kStartZombies);
  auto& manager = object.AddComponent<game::EnemyManager>();
  manager.SetPoolEnemy(&pool);
  manager.SetParticleSpawn(engine::TemplateRef("ZombieSpawnEffect"));
  object.SetActive(true);
  return manager;
}

}  // namespace content
