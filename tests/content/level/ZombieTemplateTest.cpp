// Tests of the shipped "Zombie" template: its stand-up clip's event reaches the zombie and
// starts the walk, its wiring (damage flicker, death through the ragdoll) works, and bullets
// that are triggers without a body of their own are told when they touch it.
#include <gtest/gtest.h>

#include <string>

#include "content/level/Layers.h"
#include "content/level/ZombieTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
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

class ZombieTemplateTest : public engine::testing::TestWorld {
 protected:
  ZombieTemplateTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    content::RegisterZombieTemplate();
    root = &engine::Instantiate(engine::TemplateRef("Zombie"));
    enemy = root->GetComponent<Enemy>();
  }
  ~ZombieTemplateTest() override {
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  [[nodiscard]] engine::Animator& BodyAnimator() const {
    return *root->transform().Find("Body")->gameObject().GetComponent<engine::Animator>();
  }

  engine::GameObject* root = nullptr;
  Enemy* enemy = nullptr;
};

TEST_F(ZombieTemplateTest, StandUpClipEventStartsTheWalk) {
  ASSERT_NE(enemy, nullptr);
  enemy->SetCurrentState(EnemyState::StandUp);
  const int walk = BodyAnimator().GetInteger("Walk");
  Step(25);  // half a second: still getting up
  EXPECT_EQ(enemy->CurrentState(), EnemyState::StandUp);
  Step(25);
  EXPECT_EQ(enemy->CurrentState(), EnemyState::Move);
  EXPECT_EQ(BodyAnimator().GetCurrentStateName(), "Walk" + std::to_string(walk));
}

TEST_F(ZombieTemplateTest, HitFlickersAndLastHitDropsTheRagdoll) {
  enemy->SetCurrentState(EnemyState::StandUp);
  enemy->SetLevel(2);
  engine::GameObject& bulletObject = engine::GameObject::Create("Bullet");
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
  for (const auto& bone : ragdoll->Bones()) {
    EXPECT_EQ(bone->gameObject().Layer(), content::kLayerRagdoll);
    EXPECT_FALSE(bone->IsKinematic());
  }
  EXPECT_FALSE(BodyAnimator().Enabled());
  Step(static_cast<int>(enemy->TimeLifeRagdoll() / 0.02f) + 2);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(ZombieTemplateTest, TriggerWithoutABodyTouchingTheRootIsReported) {
  EXPECT_EQ(root->Layer(), content::kLayerZombie);
  ASSERT_NE(enemy->CurrentCollider(), nullptr);
  EXPECT_TRUE(enemy->CurrentCollider()->IsTrigger());
  engine::GameObject& shot = engine::GameObject::Create("Shot");
  shot.SetLayer(content::kLayerBullet);
  shot.transform().SetPosition({0.0f, 1.0f, -3.0f});
  shot.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
  auto& probe = shot.AddComponent<TouchProbe>();
  Step(2);
  EXPECT_EQ(probe.touches, 0);
  shot.transform().SetPosition({0.0f, 1.0f, 0.0f});
  Step(2);
  EXPECT_EQ(probe.touches, 1);
}

}  // namespace
}  // namespace game

