// Tests of the shipped "Zombie" template: its stand-up clip's event reaches the zombie and
// starts the walk, its wiring (damage flicker, death through the ragdoll) works, the dead
// body falls with its bones onto the ground and stands up again in place, and bullets that
// are triggers without a body of their own are told when they touch it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "content/level/Layers.h"
#include "content/level/ZombieTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyRagdoll.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Counts the trigger contacts its object is told about.
class TouchProbe : public engine::Behaviour {
 public:
  int touches = 0;
  void OnTriggerEnter(engine::Collider& /*other*/) override { ++touches; }
};

// Puts one shipped zombie into a world stepped at 0.02 s and drives it through its state machine,
// looking at the animator, feedback, ragdoll and collider after each change. Getting up ends
// through an event in the animation clip, so tests must step past it before they expect walking.
// Death switches from the animator to physics bones, and standing up again has to undo that
// completely. The derived fixture adds a ground to fall on and repeats the fall for both ways of
// getting up.
class ZombieTemplateTest : public engine::testing::TestWorld {
 protected:
  ZombieTemplateTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    // Registration has to precede Instantiate, which looks the template up by its name.
    content::RegisterZombieTemplate();
    root = &engine::Instantiate(engine::TemplateRef("Zombie"));
    enemy = root->GetComponent<Enemy>();
  }
  ~ZombieTemplateTest() override {
    // Destroys the zombie too, so root and enemy must not be used after this point.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // The animator sits on the Body child, not on the root that carries the Enemy.
  [[nodiscard]] engine::Animator& BodyAnimator() const {
    return *root->transform().Find("Body")->gameObject().GetComponent<engine::Animator>();
  }

  engine::GameObject* root = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(ZombieTemplateTest, StandUpClipEventStartsTheWalk) {
  ASSERT_NE(enemy, nullptr);
  enemy->SetCurrentState(EnemyState::StandUp);
  // Read while the zombie is still getting up; the walking state entered later must carry this
  // number in its name.
  const int walk = BodyAnimator().GetInteger("Walk");
  Step(25);  // half a second: still getting up
  EXPECT_EQ(enemy->CurrentState(), EnemyState::StandUp);
  // Brings the total to 50 steps, or one second, so the clip's event has to fire between 0.5 s and
  // 1 s.
  Step(25);
  EXPECT_EQ(enemy->CurrentState(), EnemyState::Move);
  EXPECT_EQ(BodyAnimator().GetCurrentStateName(), "Walk" + std::to_string(walk));
}

TEST_F(ZombieTemplateTest, HitFlickersAndLastHitDropsTheRagdoll) {
  enemy->SetCurrentState(EnemyState::StandUp);
  // At level 2 the second of the two hits below must leave the zombie dead.
  enemy->SetLevel(2);
  engine::GameObject& bulletObject = engine::GameObject::Create("Bullet");
  // The bullet only serves as the argument of Damage. Its object is switched off before the
  // component is added, so it plays no part in the scene.
  bulletObject.SetActive(false);
  Bullet& bullet = bulletObject.AddComponent<Bullet>();
  auto* feedback = root->GetComponent<engine::FeedbackPlayer>();
  ASSERT_NE(feedback, nullptr);
  EXPECT_EQ(enemy->Flickers().size(), 1u);

  enemy->Damage(bullet);
  EXPECT_TRUE(feedback->IsPlaying()) << "OnDamage plays the damage flicker";
  enemy->Damage(bullet);
  EXPECT_EQ(enemy->CurrentState(), EnemyState::Dead);
  auto* ragdoll = root->GetComponent<EnemyRagdoll>();
  ASSERT_NE(ragdoll, nullptr);
  ASSERT_FALSE(ragdoll->Bones().empty());
  // Bones must be free of kinematic control for physics to move them, and the animator must be off
  // so that it does not pose them at the same time.
  for (const auto& bone : ragdoll->Bones()) {
    EXPECT_EQ(bone->gameObject().Layer(), content::kLayerRagdoll);
    EXPECT_FALSE(bone->IsKinematic());
  }
  EXPECT_FALSE(BodyAnimator().Enabled());
  // Converts the ragdoll's lifetime into steps: 3 s, for example, would be 150 steps. The two
  // extra steps cover the fraction cut off by the cast and the step that does the hiding.
  Step(static_cast<int>(enemy->TimeLifeRagdoll() / 0.02f) + 2);
  EXPECT_FALSE(root->ActiveSelf());
}

// Whether the fallen zombie gets up again after its pool took it back (deactivated, stood up
// while inactive, moved, activated) or in place without leaving the scene.
class ZombieFallTest : public ZombieTemplateTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The base constructor has already created the zombie. The box is 1 high and centred at y =
  // -0.5, so its top lies at y = 0, the level the hip heights are judged against, and it reaches
  // 20 units each way, well past the respawn spot.
  ZombieFallTest() {
    content::ApplyLevelLayerMatrix();
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.SetLayer(content::kLayerGround);
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
  }

  // Mesh and Hips are siblings under Body, so the capsule does not follow the hips through the
  // hierarchy; something has to move it along during the fall.
  [[nodiscard]] engine::Transform& Mesh() const { return *root->transform().Find("Body/Mesh"); }
  [[nodiscard]] engine::Transform& Hips() const { return *root->transform().Find("Body/Hips"); }
  // Height of the capsule's crown: its mesh is 1.8 tall, standing on its origin.
  [[nodiscard]] float CrownHeight() const { return Mesh().TransformPoint({0.0f, 1.8f, 0.0f}).y; }
};

TEST_P(ZombieFallTest, DeadBodyFallsWithTheHipsOntoTheGroundAndStandsBackUp) {
  const bool throughPool = GetParam();
  auto* renderer = Mesh().gameObject().GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  auto* ragdoll = root->GetComponent<EnemyRagdoll>();
  // Taken before the fall. At rest the capsule has no offset or rotation within Body, so this is
  // also the hips' place in the capsule's own space. After the fall, mapping it through the
  // capsule must land on the hips again if the two moved as one.
  const glm::vec3 hipsRest = Hips().LocalPosition();
  enemy->SetCurrentState(EnemyState::StandUp);
  Step(50);
  ASSERT_EQ(enemy->CurrentState(), EnemyState::Move);
  EXPECT_GT(CrownHeight(), 1.6f) << "walking upright";

  enemy->SetCurrentState(EnemyState::Dead);
  Step(50);
  EXPECT_EQ(renderer->sharedMaterial()->Name(), "ZombieDead") << "the capsule that falls is the one painted dead";
  const glm::vec3 hips = Hips().Position();
  EXPECT_GT(hips.y, -0.05f) << "the hips went through the ground";
  EXPECT_LT(hips.y, 0.4f) << "the hips should lie on the ground";
  EXPECT_LT(CrownHeight(), 0.7f) << "the capsule should lie down with the bones";
  EXPECT_LT(glm::distance(Mesh().TransformPoint(hipsRest), hips), 1e-3f) << "the capsule rides the hips";

  const glm::vec3 spawn{3.0f, 0.0f, -2.0f};
  if (throughPool) {
    // 50 steps of the lifetime have already passed since death, so only the rest is waited for: a
    // 3 s lifetime would leave 150 - 50 + 2 = 102 steps.
    Step(static_cast<int>(enemy->TimeLifeRagdoll() / 0.02f) - 50 + 2);
    ASSERT_FALSE(root->ActiveSelf());
    enemy->SetCurrentState(EnemyState::StandUp);
    root->transform().SetPosition(spawn);
    root->SetActive(true);
  } else {
    enemy->SetCurrentState(EnemyState::StandUp);
  }
  // A single step is all the zombie gets to restore its material, capsule and bones, long before
  // it walks again.
  Step(1);
  EXPECT_EQ(renderer->sharedMaterial()->Name(), "ZombieLife");
  EXPECT_EQ(Mesh().LocalPosition(), glm::vec3(0.0f));
  // A quaternion and its negative describe the same rotation, hence the absolute value. A dot
  // product of 1 with the identity means no rotation at all, and 0.9999 allows about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(Mesh().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 0.9999f);
  for (size_t i = 0; i < ragdoll->Bones().size(); ++i) {
    const engine::Transform& bone = ragdoll->Bones()[i]->transform();
    // Start positions are matched to bones by index, and at() throws if there are fewer of them
    // than bones.
    EXPECT_LT(glm::distance(bone.LocalPosition(), ragdoll->StartPositions().at(i)), 1e-5f) << bone.gameObject().Name();
    EXPECT_GT(std::abs(glm::dot(bone.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f))), 0.9999f)
        << bone.gameObject().Name() << " keeps a tumbled rotation into its next fall";
  }
  Step(50);
  EXPECT_EQ(enemy->CurrentState(), EnemyState::Move);
  EXPECT_GT(CrownHeight(), 1.6f) << "standing again";
  const glm::vec3 feet = Mesh().Position();
  // After the pool the capsule must stand at the spawn point it was moved to; in place it is
  // compared with wherever the root is now.
  const glm::vec3 base = throughPool ? spawn : root->transform().Position();
  EXPECT_LT(glm::distance(feet, base), 1e-4f) << "the capsule stands on the zombie's origin";
}

INSTANTIATE_TEST_SUITE_P(StandUp, ZombieFallTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("FromThePool") : std::string("InPlace");
                         });

TEST_F(ZombieTemplateTest, TriggerWithoutABodyTouchingTheRootIsReported) {
  EXPECT_EQ(root->Layer(), content::kLayerZombie);
  ASSERT_NE(enemy->CurrentCollider(), nullptr);
  EXPECT_TRUE(enemy->CurrentCollider()->IsTrigger());
  engine::GameObject& shot = engine::GameObject::Create("Shot");
  shot.SetLayer(content::kLayerBullet);
  shot.transform().SetPosition({0.0f, 1.0f, -3.0f});
  shot.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
  auto& probe = shot.AddComponent<TouchProbe>();
  // Two steps at a distance of 3 units show that the probe starts from zero, so the later count
  // comes from the move alone.
  Step(2);
  EXPECT_EQ(probe.touches, 0);
  shot.transform().SetPosition({0.0f, 1.0f, 0.0f});
  // The shot stays in contact for two steps, yet the count must be 1: entering is reported once,
  // not on every step.
  Step(2);
  EXPECT_EQ(probe.touches, 1);
}

}  // namespace
}  // namespace game
