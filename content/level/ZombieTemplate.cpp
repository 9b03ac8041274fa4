// The "Zombie" template: a root box that bullets hit, an animated body that stands up and
// walks in one of four styles, a ragdoll of jointed bones under it that the body's capsule
// rides once dead, a selection ring and the damage flicker. Depends on game/combat zombie components, engine/render,
// engine/physics, engine/nav, engine/feedback. Main thread only.
#include "content/level/ZombieTemplate.h"

#include <array>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "content/level/ZombieBoneFollow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/nav/Seeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyEventAnimation.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/EnemyRagdoll.h"
#include "game/combat/EnemyVisible.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;

constexpr float kHeight = 1.8f;
constexpr float kWidth = 0.6f;
constexpr float kStandUpSeconds = 0.8f;
constexpr float kTimeLifeRagdoll = 2.0f;
constexpr int kWalkStyles = 4;
// The fall impulse on the hips: enough to throw the ~12 kg ragdoll a couple of metres back and
// have it lie on the ground within a second, well inside its lifetime before the pool.
constexpr float kForceDead = 30.0f;

std::shared_ptr<engine::Material> Paint(const std::string& name, const Color& color) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor(color);
  return material;
}

// The primitive capsule reshaped to the zombie's size, standing on its origin, so the body's
// transform can sit at the root's origin (the ragdoll puts it back there).
std::shared_ptr<engine::Mesh> BodyMesh() {
  std::unique_ptr<engine::Mesh> built = engine::Primitives::Build(engine::PrimitiveType::Capsule);
  auto mesh = std::make_shared<engine::Mesh>("ZombieBody");
  const glm::vec3 scale{kWidth, kHeight * 0.5f, kWidth};
  mesh->vertices.reserve(built->vertices.size());
  for (const glm::vec3& v : built->vertices)
    mesh->vertices.push_back(v * scale + glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
  for (const glm::vec3& n : built->normals) mesh->normals.push_back(glm::normalize(n / scale));
  mesh->uv = built->uv;
  mesh->indices = built->indices;
  return mesh;
}

// Stand-up: the body rises from lying on its back to upright, then tells the zombie.
std::shared_ptr<engine::AnimationClip> StandUpClip() {
  auto clip = std::make_shared<engine::AnimationClip>("StandUp");
  clip->SetLength(kStandUpSeconds);
  clip->SetCurve("", engine::AnimatedProperty::LocalEulerAnglesX,
                 engine::AnimationCurve::EaseInOut(0.0f, -80.0f, kStandUpSeconds, 0.0f));
  clip->AddEvent({kStandUpSeconds, std::string(game::EnemyEventAnimation::kCompleteStandUpMessage), {}});
  return clip;
}

// A walk style: a looping sway and forward lean whose size and pace differ per style.
std::shared_ptr<engine::AnimationClip> WalkClip(int style) {
  static constexpr std::array<float, kWalkStyles> kSway{6.0f, 10.0f, 4.0f, 14.0f};
  static constexpr std::array<float, kWalkStyles> kLean{8.0f, 4.0f, 14.0f, 10.0f};
  static constexpr std::array<float, kWalkStyles> kPeriod{0.9f, 1.1f, 0.7f, 1.3f};
  auto clip = std::make_shared<engine::AnimationClip>("Walk" + std::to_string(style));
  const float p = kPeriod.at(static_cast<size_t>(style));
  const float sway = kSway.at(static_cast<size_t>(style));
  clip->SetLength(p);
  clip->SetLooping(true);
  clip->SetCurve("", engine::AnimatedProperty::LocalEulerAnglesZ,
                 engine::AnimationCurve{{0.0f, 0.0f}, {p * 0.25f, sway}, {p * 0.75f, -sway}, {p, 0.0f}});
  clip->SetCurve("", engine::AnimatedProperty::LocalEulerAnglesX,
                 engine::AnimationCurve::Constant(0.0f, p, kLean.at(static_cast<size_t>(style))));
  return clip;
}

// Parameters "SpeedMove" (written by the movement jobs) and "Walk" (the style drawn at each
// stand-up); the stand-up state is the default, and goes on to the drawn walk style.
std::shared_ptr<engine::AnimatorController> ZombieController() {
  auto controller = std::make_shared<engine::AnimatorController>("Zombie");
  controller->AddFloat("SpeedMove");
  controller->AddInt("Walk");
  controller->AddState({"StandUp", StandUpClip()});
  for (int style = 0; style < kWalkStyles; ++style) {
    const std::string name = "Walk" + std::to_string(style);
    controller->AddState({name, WalkClip(style)});
    controller->AddTransition(
        {.from = "StandUp",
         .to = name,
         .conditions = {{engine::AnimatorConditionMode::Equals, "Walk", static_cast<float>(style)}},
         .exitTime = 1.0f});
  }
  controller->SetDefaultState("StandUp");
  return controller;
}

// A bone: kinematic until the zombie dies, on the ragdoll layer, placed in the body's space.
engine::Rigidbody& Bone(const std::string& name, engine::Transform& body, const glm::vec3& position, float mass) {
  GameObject& go = GameObject::Create(name);
  go.SetLayer(kLayerRagdoll);
  go.transform().SetParent(&body, false);
  go.transform().SetLocalPosition(position);
  auto& rigidbody = go.AddComponent<engine::Rigidbody>();
  rigidbody.SetMass(mass);
  rigidbody.SetIsKinematic(true);
  return rigidbody;
}

void Join(engine::Rigidbody& bone, engine::Rigidbody& parent, const glm::vec3& anchor, float swing) {
  auto& joint = bone.gameObject().AddComponent<engine::CharacterJoint>();
  joint.SetConnectedBody(&parent);
  joint.SetAnchor(anchor);
  joint.SetAxis({0.0f, 1.0f, 0.0f});
  joint.SetSwingLimit(swing);
  joint.SetTwistLimit(20.0f);
}

engine::Rigidbody& BoxBone(const std::string& name, engine::Transform& body, const glm::vec3& position,
                           const glm::vec3& size, float mass) {
  engine::Rigidbody& bone = Bone(name, body, position, mass);
  bone.gameObject().AddComponent<engine::BoxCollider>().SetSize(size);
  return bone;
}

engine::Rigidbody& LimbBone(const std::string& name, engine::Transform& body, const glm::vec3& position, float radius,
                            float length, float mass) {
  engine::Rigidbody& bone = Bone(name, body, position, mass);
  auto& capsule = bone.gameObject().AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(radius);
  capsule.SetHeight(length);
  return bone;
}

// Hips first: bone 0 takes the fall impulse and carries the rest through the joints.
void BuildBones(game::EnemyRagdoll& ragdoll, engine::Transform& body) {
  engine::Rigidbody& hips = BoxBone("Hips", body, {0.0f, 0.95f, 0.0f}, {0.36f, 0.2f, 0.22f}, 3.0f);
  engine::Rigidbody& torso = BoxBone("Torso", body, {0.0f, 1.3f, 0.0f}, {0.4f, 0.5f, 0.24f}, 3.0f);
  engine::Rigidbody& head = Bone("Head", body, {0.0f, 1.67f, 0.0f}, 1.0f);
  head.gameObject().AddComponent<engine::SphereCollider>().SetRadius(0.13f);
  engine::Rigidbody& armL = LimbBone("ArmL", body, {-0.28f, 1.28f, 0.0f}, 0.07f, 0.55f, 0.8f);
  engine::Rigidbody& armR = LimbBone("ArmR", body, {0.28f, 1.28f, 0.0f}, 0.07f, 0.55f, 0.8f);
  engine::Rigidbody& legL = LimbBone("LegL", body, {-0.1f, 0.45f, 0.0f}, 0.08f, 0.8f, 1.5f);
  engine::Rigidbody& legR = LimbBone("LegR", body, {0.1f, 0.45f, 0.0f}, 0.08f, 0.8f, 1.5f);
  Join(torso, hips, {0.0f, -0.25f, 0.0f}, 30.0f);
  Join(head, torso, {0.0f, -0.13f, 0.0f}, 40.0f);
  Join(armL, torso, {0.0f, 0.27f, 0.0f}, 80.0f);
  Join(armR, torso, {0.0f, 0.27f, 0.0f}, 80.0f);
  Join(legL, hips, {0.0f, 0.4f, 0.0f}, 60.0f);
  Join(legR, hips, {0.0f, 0.4f, 0.0f}, 60.0f);
  for (engine::Rigidbody* bone : {&hips, &torso, &head, &armL, &armR, &legL, &legR}) ragdoll.AddBone(*bone);
}

// A flat yellow ring over the head, shown while a turret holds the zombie.
GameObject& SelectionMarker(engine::Transform& root) {
  GameObject& marker = engine::CreatePrimitive(engine::PrimitiveType::Cylinder, "TargetSelected");
  marker.transform().SetParent(&root, false);
  marker.transform().SetLocalPosition({0.0f, kHeight + 0.35f, 0.0f});
  marker.transform().SetLocalScale({0.5f, 0.02f, 0.5f});
  auto ring = Paint("ZombieSelected", Color::Yellow());
  ring->SetShader("Unlit");
  marker.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(ring);
  marker.SetActive(false);
  return marker;
}

GameObject& BuildZombie() {
  GameObject& root = GameObject::Create("Zombie");
  root.SetLayer(kLayerZombie);
  // A trigger box so it never pushes its own bones; the kinematic body makes the engine report
  // bullet contacts even when the bullet is a trigger without a body of its own.
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.SetSize({kWidth, kHeight, kWidth});
  box.SetCenter({0.0f, kHeight * 0.5f, 0.0f});
  box.SetIsTrigger(true);
  auto& rootBody = root.AddComponent<engine::Rigidbody>();
  rootBody.SetIsKinematic(true);
  rootBody.SetUseGravity(false);
  auto& seeker = root.AddComponent<engine::Seeker>();

  // The animated body holds the bones; its capsule sits on a child of its own so that, once
  // dead, the capsule can take the hips' pose without dragging the bones along with it.
  GameObject& body = GameObject::Create("Body");
  body.SetLayer(kLayerZombie);
  body.transform().SetParent(&root.transform(), false);
  GameObject& mesh = GameObject::Create("Mesh");
  mesh.SetLayer(kLayerZombie);
  mesh.transform().SetParent(&body.transform(), false);
  mesh.AddComponent<engine::MeshFilter>().SetSharedMesh(BodyMesh());
  auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
  auto lifeMaterial = Paint("ZombieLife", Color{0.45f, 0.7f, 0.35f, 1.0f});
  auto deadMaterial = Paint("ZombieDead", Color{0.3f, 0.3f, 0.28f, 1.0f});
  renderer.SetSharedMaterial(lifeMaterial);
  auto& animator = body.AddComponent<engine::Animator>();
  animator.SetController(ZombieController());
  auto& relay = body.AddComponent<game::EnemyEventAnimation>();

  GameObject& marker = SelectionMarker(root.transform());

  auto& feedback = root.AddComponent<engine::FeedbackPlayer>();
  feedback.AddFeedback<engine::FlickerFeedback>(engine::Ref<engine::Renderer>(&renderer), Color::Red(), 0.2f, 0.05f);

  auto& enemy = root.AddComponent<game::Enemy>();
  auto& move = root.AddComponent<game::EnemyMove>();
  auto& ragdoll = root.AddComponent<game::EnemyRagdoll>();
  auto& visible = root.AddComponent<game::EnemyVisible>();

  enemy.SetFeedbackDamage(&feedback);
  enemy.SetEnemyMove(&move);
  enemy.SetCollider(&box);
  enemy.SetTimeLifeRagdoll(kTimeLifeRagdoll);
  enemy.SetRagdoll(&ragdoll);
  enemy.SetTargetSelected(&marker);
  enemy.SetLowColor(Color{0.35f, 0.75f, 0.3f, 1.0f});
  enemy.SetHighColor(Color{0.85f, 0.2f, 0.15f, 1.0f});
  enemy.SetRenderer(&renderer);
  enemy.OnDamage.AddPersistentListener(feedback, &engine::FeedbackPlayer::PlayFeedbacks);

  move.SetSeeker(&seeker);
  move.SetAnimator(&animator);

  BuildBones(ragdoll, body.transform());
  ragdoll.SetGlobalModel(&root.transform());
  ragdoll.SetLocalModel(&body.transform());
  ragdoll.SetAnimator(&animator);
  ragdoll.SetForceDead(kForceDead);
  ragdoll.SetRenderer(&renderer);
  ragdoll.SetLifeMaterial(lifeMaterial);
  ragdoll.SetDeadMaterial(deadMaterial);
  ragdoll.SetCurrentEnemy(&enemy);

  auto& follow = mesh.AddComponent<ZombieBoneFollow>();
  follow.SetAnimator(&animator);
  follow.SetBone(&ragdoll.Bones().front()->transform());
  for (const auto& bone : ragdoll.Bones()) follow.AddRestBone(bone->transform());

  visible.SetRenderer(&renderer);

  relay.OnCompleteStatnUp.AddPersistentListener(enemy, &game::Enemy::CompleteStandUp);
  return root;
}

}  // namespace

void RegisterZombieTemplate() {
  engine::Templates::Register("Zombie", []() -> GameObject& { return BuildZombie(); });
}

}  // namespace content
