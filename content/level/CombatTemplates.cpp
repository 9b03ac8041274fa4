// Combat templates: the bullet and rocket (a kinematic trigger sphere on the bullet layer
// around a bright unlit body) and the rocket's explosion burst. Depends on game/combat
// Bullet and ParticleController, engine/physics and engine/render. Main thread only.
#include "content/level/CombatTemplates.h"

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/combat/Bullet.h"
#include "game/combat/ParticleController.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

// Contact radius of a shot: wider than its body, so fast shots do not slip past thin zombies.
constexpr float kTriggerRadius = 0.4f;

std::shared_ptr<engine::Material> Glow(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetShader("Unlit");
  material->SetColor(color);
  return material;
}

// A shot: the root carries the trigger and the kinematic body (contacts need a body on one
// side, and the zombie's box has none), the child shows the shot.
GameObject& Shot(const std::string& name, game::Bullet::TypeBullet type, PrimitiveType shape, const glm::vec3& size,
                 const glm::quat& turn, const Color& color) {
  GameObject& root = GameObject::Create(name);
  root.SetLayer(kLayerBullet);
  auto& trigger = root.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kTriggerRadius);
  trigger.SetIsTrigger(true);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  root.AddComponent<game::Bullet>().SetCurrentType(type);

  GameObject& look = engine::CreatePrimitive(shape, "Body");
  look.SetLayer(kLayerBullet);
  look.transform().SetParent(&root.transform(), false);
  look.transform().SetLocalRotation(turn);
  look.transform().SetLocalScale(size);
  look.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(Glow(name, color));
  return root;
}

GameObject& BuildBullet() {
  return Shot("Bullet", game::Bullet::TypeBullet::DefaultBullet, PrimitiveType::Sphere, glm::vec3(0.3f),
              glm::quat(1, 0, 0, 0), Color{1.0f, 0.95f, 0.4f, 1.0f});
}

GameObject& BuildRocket() {
  // The capsule lies along +Z, the way a shot faces when turned towards its flight.
  const glm::quat alongZ = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  return Shot("Rocket", game::Bullet::TypeBullet::RocketBullet, PrimitiveType::Capsule, glm::vec3(0.22f, 0.4f, 0.22f),
              alongZ, Color{1.0f, 0.45f, 0.15f, 1.0f});
}

// A one-shot burst of fire that hides its object when done, so the pool can replay it.
GameObject& BuildExplosionEffect() {
  GameObject& root = GameObject::Create("RocketExplosionEffect");
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  auto& main = particles.main();
  main.duration = 0.6f;
  main.loop = false;
  main.startLifetime = engine::ParticleRange(0.3f, 0.7f);
  main.startSpeed = engine::ParticleRange(3.0f, 7.0f);
  main.startSize = engine::ParticleRange(0.3f, 0.8f);
  main.startColor = Color{1.0f, 0.55f, 0.15f, 1.0f};
  main.gravityModifier = 0.3f;
  main.maxParticles = 40;
  main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  particles.emission().rateOverTime = 0.0f;
  particles.emission().bursts = {engine::ParticleBurst{0.0f, 40}};
  particles.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  particles.shape().radius = 0.4f;
  root.AddComponent<game::ParticleController>().SetParticleSystem(&particles);
  return root;
}

}  // namespace

void RegisterCombatTemplates() {
  engine::Templates::Register("Bullet", []() -> GameObject& { return BuildBullet(); });
  engine::Templates::Register("Rocket", []() -> GameObject& { return BuildRocket(); });
  engine::Templates::Register("RocketExplosionEffect", []() -> GameObject& { return BuildExplosionEffect(); });
}

}  // namespace content
