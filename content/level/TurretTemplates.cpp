// Turret templates built from primitives: a mount that stays with the car, a gun that turns,
// one model per level under the gun with its muzzles, a bullet pool and shot sound per level,
// the upgrade animation and the purchase and upgrade bursts. Depends on game/combat turrets,
// engine/render, core/sound and the level's layers. Main thread only.
#include "content/level/TurretTemplates.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "core/sound/SoundAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/combat/ParticleController.h"
#include "game/combat/PoolBullet.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretSettings.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

constexpr float kUpgradeSeconds = 0.6f;
constexpr int kStartBullets = 8;
constexpr float kTurretScale = 1.4f;

// One barrel of a level's model: where it sits on the gun, how long and thick it is.
struct Barrel {
  glm::vec3 position;
  float length;
  float thickness;
};

// What sets one level apart: its colours, its body and its barrels; the muzzles sit at the
// barrel tips.
struct LevelLook {
  Color body;
  Color trim;
  glm::vec3 bodyScale;
  std::vector<Barrel> barrels;
  // Extra plates on the body (armour), as positions and sizes.
  std::vector<std::pair<glm::vec3, glm::vec3>> plates;
  const char* bullet;
};

struct KindLook {
  std::string name;
  game::TurretType type;
  const char* settings;
  float zoneAttack;
  PrimitiveType bodyShape;
  // A head on top of the body: the hero is a gunner, the gun a plain housing.
  bool head;
  std::vector<LevelLook> levels;
};

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor(color);
  return material;
}

GameObject& Part(PrimitiveType type, const std::string& name, engine::Transform& parent, const glm::vec3& position,
                 const glm::vec3& scale, const std::shared_ptr<engine::Material>& material,
                 const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
  GameObject& go = engine::CreatePrimitive(type, name);
  go.SetLayer(kLayerTrain);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalRotation(rotation);
  go.transform().SetLocalScale(scale);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

GameObject& Empty(const std::string& name, engine::Transform& parent, const glm::vec3& position = glm::vec3(0.0f)) {
  GameObject& go = GameObject::Create(name);
  go.SetLayer(kLayerTrain);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  return go;
}

// A burst that hides its object when done; inactive until a purchase or upgrade restarts it.
GameObject& Burst(const std::string& name, engine::Transform& parent, const Color& color, int count) {
  GameObject& go = Empty(name, parent, {0.0f, 0.8f, 0.0f});
  auto& particles = go.AddComponent<engine::ParticleSystem>();
  auto& main = particles.main();
  main.duration = 0.5f;
  main.loop = false;
  main.startLifetime = engine::ParticleRange(0.3f, 0.7f);
  main.startSpeed = engine::ParticleRange(2.0f, 5.0f);
  main.startSize = engine::ParticleRange(0.15f, 0.35f);
  main.startColor = color;
  main.gravityModifier = 0.4f;
  main.maxParticles = count;
  main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  particles.emission().rateOverTime = 0.0f;
  particles.emission().bursts = {engine::ParticleBurst{0.0f, count}};
  particles.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  particles.shape().radius = 0.5f;
  go.AddComponent<game::ParticleController>().SetParticleSystem(&particles);
  go.SetActive(false);
  return go;
}

// The gun swells and settles back, then its closing event ends the upgrade pause.
std::shared_ptr<engine::AnimatorController> UpgradeController() {
  auto clip = std::make_shared<engine::AnimationClip>("Upgrade");
  clip->SetLength(kUpgradeSeconds);
  const engine::AnimationCurve pop{{0.0f, 1.0f}, {kUpgradeSeconds * 0.4f, 1.35f}, {kUpgradeSeconds, 1.0f}};
  for (auto property : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY,
                        engine::AnimatedProperty::LocalScaleZ})
    clip->SetCurve("Gun", property, pop);
  clip->AddEvent({kUpgradeSeconds, std::string(game::Turret::kCompleteUpgradeMessage), {}});

  auto controller = std::make_shared<engine::AnimatorController>("TurretUpgrade");
  controller->AddTrigger("Upgrade");
  controller->AddState({"Idle", nullptr});
  controller->AddState({"Upgrade", clip});
  controller->AddTransition(
      {.from = "Idle", .to = "Upgrade", .conditions = {{engine::AnimatorConditionMode::If, "Upgrade", 0.0f}}});
  controller->AddTransition({.from = "Upgrade", .to = "Idle", .exitTime = 1.0f});
  controller->SetDefaultState("Idle");
  return controller;
}

// One level: its model under the gun (hidden until the turret stands at it), the muzzles at the
// barrel tips, and a pool of its own bullets.
game::TurretLevel BuildLevel(const KindLook& kind, int index, engine::Transform& root, engine::Transform& gun,
                             const std::shared_ptr<vorn::SoundAsset>& sound) {
  const LevelLook& look = kind.levels.at(static_cast<size_t>(index));
  const std::string name = fmt::format("{}Level{}", kind.name, index);
  auto body = Paint(name + "Body", look.body);
  auto trim = Paint(name + "Trim", look.trim);

  game::TurretLevel level;
  GameObject& model = Empty(fmt::format("Level{}", index), gun);
  Part(kind.bodyShape, "Body", model.transform(), {0.0f, look.bodyScale.y * 0.5f, 0.0f}, look.bodyScale, body);
  if (kind.head)
    Part(PrimitiveType::Sphere, "Head", model.transform(), {0.0f, look.bodyScale.y + 0.15f, 0.0f}, glm::vec3(0.35f),
         trim);
  for (size_t i = 0; i < look.plates.size(); ++i)
    Part(PrimitiveType::Box, fmt::format("Plate{}", i), model.transform(), look.plates[i].first, look.plates[i].second,
         trim);
  const glm::quat alongZ = engine::Euler(90.0f, 0.0f, 0.0f);
  for (size_t i = 0; i < look.barrels.size(); ++i) {
    const Barrel& barrel = look.barrels[i];
    Part(PrimitiveType::Cylinder, fmt::format("Barrel{}", i), model.transform(),
         barrel.position + glm::vec3(0.0f, 0.0f, barrel.length * 0.5f),
         {barrel.thickness, barrel.length * 0.5f, barrel.thickness}, trim, alongZ);
    GameObject& muzzle =
        Empty(fmt::format("Muzzle{}", i), model.transform(), barrel.position + glm::vec3(0.0f, 0.0f, barrel.length));
    level._pointSpawnBullet.emplace_back(&muzzle.transform());
  }
  model.SetActive(index == 0);
  level._model = engine::Ref<GameObject>(&model);

  GameObject& poolObject = Empty(fmt::format("PoolBulletLevel{}", index), root);
  auto& pool = poolObject.AddComponent<game::PoolBullet>();
  pool.SetPrefab(engine::TemplateRef(look.bullet));
  pool.SetStartSizeBullet(kStartBullets);
  pool.SetBulletsAtSceneRoot(true);
  level._poolBullet = engine::Ref<game::PoolBullet>(&pool);
  level._soundShot = sound;
  return level;
}

GameObject& BuildTurret(const KindLook& kind) {
  GameObject& root = GameObject::Create(kind.name);
  root.SetLayer(kLayerTrain);
  // Larger than life, so the turrets read from the high third-person view.
  root.transform().SetLocalScale(glm::vec3(kTurretScale));
  auto mount = Paint(kind.name + "Mount", Color{0.25f, 0.25f, 0.28f, 1.0f});
  Part(PrimitiveType::Cylinder, "Mount", root.transform(), {0.0f, 0.1f, 0.0f}, {0.9f, 0.1f, 0.9f}, mount);
  GameObject& gun = Empty("Gun", root.transform(), {0.0f, 0.2f, 0.0f});

  auto settings = engine::Resources::Load<game::TurretSettings>(kind.settings);
  if (!settings)
    throw std::logic_error(fmt::format("turret template {}: no tuning asset '{}'", kind.name, kind.settings));
  auto sound = engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundShot");

  auto& turret = root.AddComponent<game::Turret>();
  turret.SetCurrentType(kind.type);
  turret.SetSettings(settings);
  turret.SetZoneAttack(kind.zoneAttack);
  turret.SetGlobalRotate(&gun.transform());
  for (int i = 0; i < static_cast<int>(kind.levels.size()); ++i)
    turret.AddLevel(BuildLevel(kind, i, root.transform(), gun.transform(), sound));
  turret.SetParticleUpgrade(&Burst("ParticleUpgrade", root.transform(), Color{0.4f, 0.9f, 1.0f, 1.0f}, 30));
  turret.SetParticleBuy(&Burst("ParticleBuy", root.transform(), Color::Yellow(), 30));

  auto& animator = root.AddComponent<engine::Animator>();
  animator.SetController(UpgradeController());
  turret.OnUpgrade.AddPersistentListener(animator, &engine::Animator::SetTrigger, std::string_view("Upgrade"));
  return root;
}

// The hero: a gunner whose colour, size and guns grow — blue with one rifle, green with two,
// gold and armoured with three.
KindLook HeroLook() {
  return {
      .name = std::string(kHeroTurretTemplate),
      .type = game::TurretType::HumanTurret,
      .settings = "Turrets/TurretHeroSettings",
      .zoneAttack = 75.0f,
      .bodyShape = PrimitiveType::Capsule,
      .head = true,
      .levels = {
          {Color{0.2f, 0.45f, 0.9f, 1.0f},
           Color{0.9f, 0.8f, 0.6f, 1.0f},
           {0.45f, 0.8f, 0.45f},
           {{{0.25f, 0.55f, 0.1f}, 0.8f, 0.08f}},
           {},
           "Bullet"},
          {Color{0.2f, 0.7f, 0.3f, 1.0f},
           Color{0.9f, 0.8f, 0.6f, 1.0f},
           {0.5f, 0.9f, 0.5f},
           {{{0.28f, 0.6f, 0.1f}, 0.9f, 0.09f}, {{-0.28f, 0.6f, 0.1f}, 0.9f, 0.09f}},
           {},
           "Bullet"},
          {Color{0.95f, 0.75f, 0.15f, 1.0f},
           Color{0.55f, 0.1f, 0.1f, 1.0f},
           {0.55f, 1.0f, 0.55f},
           {{{0.3f, 0.65f, 0.1f}, 1.0f, 0.1f}, {{-0.3f, 0.65f, 0.1f}, 1.0f, 0.1f}, {{0.0f, 0.95f, 0.2f}, 1.1f, 0.1f}},
           {{{0.35f, 0.9f, 0.0f}, {0.25f, 0.12f, 0.4f}}, {{-0.35f, 0.9f, 0.0f}, {0.25f, 0.12f, 0.4f}}},
           "Bullet"},
      }};
}

// The gun: a housing whose barrels multiply — grey with one barrel, olive with two, red with
// three rocket tubes.
KindLook GunLook() {
  return {.name = std::string(kGunTurretTemplate),
          .type = game::TurretType::GunTurret,
          .settings = "Turrets/TurretGunSettings",
          .zoneAttack = 60.0f,
          .bodyShape = PrimitiveType::Box,
          .head = false,
          .levels = {
              {Color{0.55f, 0.55f, 0.58f, 1.0f},
               Color{0.2f, 0.2f, 0.22f, 1.0f},
               {0.7f, 0.45f, 0.8f},
               {{{0.0f, 0.25f, 0.35f}, 1.0f, 0.14f}},
               {},
               "Bullet"},
              {Color{0.4f, 0.45f, 0.2f, 1.0f},
               Color{0.15f, 0.15f, 0.15f, 1.0f},
               {0.8f, 0.5f, 0.9f},
               {{{0.18f, 0.28f, 0.4f}, 1.2f, 0.14f}, {{-0.18f, 0.28f, 0.4f}, 1.2f, 0.14f}},
               {{{0.0f, 0.55f, -0.1f}, {0.6f, 0.1f, 0.6f}}},
               "Bullet"},
              {Color{0.75f, 0.15f, 0.12f, 1.0f},
               Color{0.95f, 0.9f, 0.85f, 1.0f},
               {0.9f, 0.6f, 1.0f},
               {{{0.25f, 0.3f, 0.45f}, 1.1f, 0.22f},
                {{-0.25f, 0.3f, 0.45f}, 1.1f, 0.22f},
                {{0.0f, 0.55f, 0.45f}, 1.1f, 0.22f}},
               {{{0.5f, 0.3f, 0.0f}, {0.1f, 0.5f, 0.9f}}, {{-0.5f, 0.3f, 0.0f}, {0.1f, 0.5f, 0.9f}}},
               "Rocket"},
          }};
}

}  // namespace

engine::TemplateRef TurretTemplate(game::TurretType turretType) {
  switch (turretType) {
    case game::TurretType::HumanTurret:
      return engine::TemplateRef(std::string(kHeroTurretTemplate));
    case game::TurretType::GunTurret:
      return engine::TemplateRef(std::string(kGunTurretTemplate));
  }
  throw std::out_of_range(fmt::format("turretType: {} is no turret kind", static_cast<int>(turretType)));
}

void RegisterTurretTemplates() {
  engine::Templates::Register(std::string(kHeroTurretTemplate),
                              []() -> GameObject& { return BuildTurret(HeroLook()); });
  engine::Templates::Register(std::string(kGunTurretTemplate), []() -> GameObject& { return BuildTurret(GunLook()); });
}

}  // namespace content
