// Tests of the shipped "Bullet", "Rocket" and "RocketExplosionEffect" templates: their kinds
// and contact setup, a bullet moved onto a shipped zombie under the level's layer matrix
// costing it a hit point, and the effect hiding itself once played.
#include <gtest/gtest.h>

#include <string>

#include "content/level/CombatTemplates.h"
#include "content/level/Layers.h"
#include "content/level/ZombieTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/ParticleController.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// These tests instantiate the shipped templates by name, so the fixture registers the assets and
// templates and applies the layer matrix before any test body runs. The world steps 0.02 seconds a
// frame. One group checks how each shot is set up, and the others play a hit and an explosion
// through to their visible results.
class BulletTemplateTest : public engine::testing::TestWorld {
 protected:
  BulletTemplateTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    RegisterGameAssets();
    content::RegisterCombatTemplates();
    content::RegisterZombieTemplate();
    content::ApplyLevelLayerMatrix();
  }
  ~BulletTemplateTest() override {
    // The world is torn down before the static events are reset, so its objects go while those are
    // still as the test left them.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }
};

struct ShotCase {
  const char* templateName;
  Bullet::TypeBullet type;
};

class BulletTemplateKindTest : public BulletTemplateTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(BulletTemplateKindTest, ShotIsAKinematicTriggerOnTheBulletLayer) {
  const ShotCase& c = GetParam();
  engine::GameObject& root = engine::Instantiate(engine::TemplateRef(c.templateName));
  auto* bullet = root.GetComponent<Bullet>();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->CurrentType(), c.type);
  EXPECT_EQ(root.Layer(), content::kLayerBullet);
  auto* trigger = root.GetComponent<engine::SphereCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->IsTrigger());
  // The tolerance accepts radii from about 0.3 to 0.5, so one check serves both shots.
  EXPECT_NEAR(trigger->Radius(), 0.4f, 0.1f);
  auto* body = root.GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  // A kinematic body is moved by code and not by forces, and as a trigger it reports overlaps
  // without pushing what it touches.
  EXPECT_TRUE(body->IsKinematic());
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletTemplateKindTest,
                         ::testing::Values(ShotCase{"Bullet", Bullet::TypeBullet::DefaultBullet},
                                           ShotCase{"Rocket", Bullet::TypeBullet::RocketBullet}),
                         [](const auto& info) { return std::string(info.param.templateName); });

TEST_F(BulletTemplateTest, ShippedBulletMovedOntoAShippedZombieCostsItAHitPoint) {
  engine::GameObject& zombieRoot = engine::Instantiate(engine::TemplateRef("Zombie"));
  Enemy* zombie = zombieRoot.GetComponent<Enemy>();
  ASSERT_NE(zombie, nullptr);
  zombie->SetCurrentState(EnemyState::StandUp);
  // Level 3 gives the zombie three hit points, so a single hit must leave 2.
  zombie->SetLevel(3);
  int hits = 0;
  EventManager::OnCollisionBullet.Add([&](Bullet&) { ++hits; });

  Bullet& bullet = engine::InstantiateAs<Bullet>(engine::TemplateRef("Bullet"));
  bullet.transform().SetPosition({0.0f, 1.0f, -4.0f});
  bullet.Shot({0, 0, 1});
  Step(2);
  // Still active four units short of the zombie, the bullet has not been used up early, so the hit
  // below comes from the move.
  ASSERT_TRUE(bullet.gameObject().ActiveSelf());
  // Placing the bullet on the zombie makes the contact independent of its speed and of how far it
  // flies in a frame.
  bullet.transform().SetPosition({0.0f, 1.0f, 0.0f});
  Step(2);

  EXPECT_EQ(zombie->Heals(), 2);
  // Two frames pass in contact, yet the hit may be counted only once.
  EXPECT_EQ(hits, 1);
  EXPECT_FALSE(bullet.gameObject().ActiveSelf());
}

TEST_F(BulletTemplateTest, ExplosionEffectPlaysWhenShownAndHidesItselfWhenDone) {
  engine::GameObject& effect = engine::Instantiate(engine::TemplateRef("RocketExplosionEffect"));
  ASSERT_NE(effect.GetComponent<ParticleController>(), nullptr);
  auto* particles = effect.GetComponent<engine::ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  // A looping effect would never finish, and so would never hide itself.
  EXPECT_FALSE(particles->main().loop);
  // Switching off and on replays the moment of being shown, as when a hidden effect is used again.
  effect.SetActive(false);
  effect.SetActive(true);
  Step(2);
  EXPECT_GT(particles->particleCount(), 0);
  // 100 frames are two seconds, the longest the effect may take to finish and hide.
  Step(100);
  EXPECT_FALSE(effect.ActiveSelf());
}

}  // namespace
}  // namespace game
