// Train templates: a bare train root and box-built rail cars (turret mounts, camera point, purchase
// flicker and effect, loose pieces thrown by the explosion). Depends on game/world, game/combat,
// engine/render, engine/physics, engine/feedback. Main thread only.
#include "content/level/TrainTemplates.h"

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "game/combat/ParticleController.h"
#include "game/combat/TurretPoint.h"
#include "game/combat/TurretType.h"
#include "game/world/RailCar.h"
#include "game/world/RailExplosion.h"
#include "game/world/TrainController.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;

// A car is about 4 long: trailing cars sit 4.5 behind the one in front, leaving a coupling gap.
constexpr float kTrailingOffsetZ = -4.5f;
constexpr glm::vec3 kBodySize{1.8f, 1.2f, 4.0f};

struct CarLook {
  Color body;
  Color trim;
};

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor(color);
  return material;
}

GameObject& Part(PrimitiveType type, const std::string& name, engine::Transform& parent, const glm::vec3& position,
                 const glm::vec3& scale, const std::shared_ptr<engine::Material>& material) {
  GameObject& go = engine::CreatePrimitive(type, name);
  go.SetLayer(kLayerTrain);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(scale);
  go.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

// A loose piece: shown and thrown only when the car explodes (RailExplosion hides it at creation).
void LoosePiece(game::RailExplosion& explosion, PrimitiveType type, const std::string& name, engine::Transform& parent,
                const glm::vec3& position, const glm::vec3& scale, const std::shared_ptr<engine::Material>& material) {
  GameObject& go = Part(type, name, parent, position, scale, material);
  go.AddComponent<engine::BoxCollider>();
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetMass(20.0f);
  body.SetIsKinematic(true);
  explosion.AddProp(body);
}

// A short one-shot burst that hides its object when done, so reactivating it replays it.
GameObject& Burst(const std::string& name, engine::Transform& parent, const glm::vec3& position, const Color& color,
                  int count, float speed) {
  GameObject& go = GameObject::Create(name);
  go.SetLayer(kLayerTrain);
  go.transform().SetParent(&parent, false);
  go.transform().SetLocalPosition(position);
  auto& particles = go.AddComponent<engine::ParticleSystem>();
  auto& main = particles.main();
  main.duration = 0.5f;
  main.loop = false;
  main.startLifetime = engine::ParticleRange(0.4f, 0.8f);
  main.startSpeed = engine::ParticleRange(speed * 0.5f, speed);
  main.startSize = engine::ParticleRange(0.2f, 0.5f);
  main.startColor = color;
  main.gravityModifier = 0.5f;
  main.maxParticles = count;
  main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  particles.emission().rateOverTime = 0.0f;
  particles.emission().bursts = {engine::ParticleBurst{0.0f, count}};
  particles.shape().shapeType = engine::ParticleSystemShapeType::Sphere;
  particles.shape().radius = 1.0f;
  go.AddComponent<game::ParticleController>().SetParticleSystem(&particles);
  go.SetActive(false);
  return go;
}

// The kinds of the two roof mounts, front first. Saved turret records name points by number, so
// changing these changes what saved trains mean.
using Mounts = std::array<game::TurretType, 2>;

game::RailCar& BuildCar(const std::string& name, float offsetZ, const CarLook& look, bool lead, const Mounts& mounts) {
  GameObject& root = GameObject::Create(name);
  root.SetLayer(kLayerTrain);
  engine::Transform& t = root.transform();
  auto bodyPaint = Paint(name + "Body", look.body);
  auto trimPaint = Paint(name + "Trim", look.trim);
  auto wheelPaint = Paint(name + "Wheel", Color{0.15f, 0.15f, 0.15f, 1.0f});

  auto& car = root.AddComponent<game::RailCar>();
  car.SetOffsetZ(offsetZ);
  auto& explosion = root.AddComponent<game::RailExplosion>();
  car.SetExplosion(&explosion);
  // Over the whole car, on the object with the RailCar: what the car drives into (prop pieces)
  // learns from the contact which car touched it.
  auto& reach = root.AddComponent<engine::BoxCollider>();
  reach.SetCenter({0.0f, 0.9f, 0.0f});
  reach.SetSize(kBodySize);
  reach.SetIsTrigger(true);

  // The intact car: hidden when it explodes.
  GameObject& body = Part(PrimitiveType::Box, "Body", t, {0.0f, 0.9f, 0.0f}, kBodySize, bodyPaint);
  body.AddComponent<engine::BoxCollider>();
  explosion.AddDisableObject(body);
  GameObject& chassis = Part(PrimitiveType::Box, "Chassis", t, {0.0f, 0.25f, 0.0f}, {1.6f, 0.3f, 3.8f}, trimPaint);
  explosion.AddDisableObject(chassis);
  if (lead) {
    GameObject& cab = Part(PrimitiveType::Box, "Cab", t, {0.0f, 1.85f, -1.1f}, {1.5f, 0.7f, 1.4f}, trimPaint);
    explosion.AddDisableObject(cab);
  }

  // What flies apart: roof plates, side panels and the four wheels.
  LoosePiece(explosion, PrimitiveType::Box, "PieceRoofFront", t, {0.0f, 1.55f, 1.0f}, {1.8f, 0.1f, 1.9f}, trimPaint);
  LoosePiece(explosion, PrimitiveType::Box, "PieceRoofBack", t, {0.0f, 1.55f, -1.0f}, {1.8f, 0.1f, 1.9f}, trimPaint);
  LoosePiece(explosion, PrimitiveType::Box, "PieceSideLeft", t, {-0.95f, 0.9f, 0.0f}, {0.1f, 1.0f, 3.8f}, bodyPaint);
  LoosePiece(explosion, PrimitiveType::Box, "PieceSideRight", t, {0.95f, 0.9f, 0.0f}, {0.1f, 1.0f, 3.8f}, bodyPaint);
  for (int i = 0; i < 4; ++i) {
    const float x = i % 2 == 0 ? -0.85f : 0.85f;
    const float z = i < 2 ? 1.3f : -1.3f;
    LoosePiece(explosion, PrimitiveType::Cylinder, "PieceWheel" + std::to_string(i), t, {x, 0.35f, z},
               {0.7f, 0.1f, 0.7f}, wheelPaint);
  }

  explosion.SetEffectExplosion(
      &Burst("EffectExplosion", t, {0.0f, 1.0f, 0.0f}, Color{1.0f, 0.45f, 0.1f, 1.0f}, 40, 8.0f));

  // Two mounts on the roof, one over each half of the car (the lead car's cab takes the back
  // half, so its rear mount sits on the cab).
  for (int i = 0; i < 2; ++i) {
    GameObject& mount = GameObject::Create("TurretPoint" + std::to_string(i));
    mount.SetLayer(kLayerTrain);
    mount.transform().SetParent(&t, false);
    const float height = lead && i == 1 ? 2.2f : 1.6f;
    mount.transform().SetLocalPosition({0.0f, height, i == 0 ? 1.0f : -1.1f});
    auto& point = mount.AddComponent<game::TurretPoint>();
    point.SetCurrentType(mounts[static_cast<size_t>(i)]);
    car.AddTurretPoint(point);
  }

  GameObject& follow = GameObject::Create("PointFollowCamera");
  follow.transform().SetParent(&t, false);
  // On the car's floor: the virtual cameras' offsets give the height, and the camera controller
  // moves the point along the car as the train grows.
  follow.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  car.SetPointFollowCamera(&follow.transform());

  // Bought: the body blinks and a burst of sparks goes up.
  auto& feedback = root.AddComponent<engine::FeedbackPlayer>();
  feedback.AddFeedback<engine::FlickerFeedback>(
      engine::Ref<engine::Renderer>(body.GetComponent<engine::MeshRenderer>()), Color::White(), 0.4f, 0.1f);
  car.SetFeedbackBuy(&feedback);
  car.SetEffectBuy(&Burst("EffectBuy", t, {0.0f, 2.0f, 0.0f}, Color::Yellow(), 25, 4.0f));
  return car;
}

}  // namespace

void RegisterTrainTemplates() {
  engine::Templates::Register("Train", []() -> GameObject& {
    GameObject& root = GameObject::Create("Train");
    root.AddComponent<game::TrainController>();
    return root;
  });
  engine::Templates::Register("RailCarLead", []() -> GameObject& {
    return BuildCar("RailCarLead", 0.0f, {Color{0.75f, 0.2f, 0.15f, 1.0f}, Color{0.3f, 0.3f, 0.32f, 1.0f}}, true,
                    {game::TurretType::HumanTurret, game::TurretType::GunTurret})
        .gameObject();
  });
  engine::Templates::Register("RailCarTrailing", []() -> GameObject& {
    return BuildCar("RailCarTrailing", kTrailingOffsetZ,
                    {Color{0.2f, 0.4f, 0.7f, 1.0f}, Color{0.3f, 0.3f, 0.32f, 1.0f}}, false,
                    {game::TurretType::GunTurret, game::TurretType::HumanTurret})
        .gameObject();
  });
}

}  // namespace content
