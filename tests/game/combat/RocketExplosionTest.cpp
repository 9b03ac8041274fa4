// Tests of the rocket explosion: a rocket hit on a living target plays the shipped explosion
// sound (a one-shot heard in the mix) at a random pitch in [0.8, 1.1] and shows a pooled
// effect where the rocket was; ordinary bullets, dead targets and a disabled explosion give
// neither; the effect pool grows when more than its warm-up size explode at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/sound/SoundAsset.h"
#include "core/sound/SoundManager.h"
#include "core/sound/SoundRegistration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/Bullet.h"
#include "game/combat/ITarget.h"
#include "game/combat/ParticleController.h"
#include "game/combat/RocketExplosion.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "tests/core/support/SoundUxTestWorld.h"

namespace game {
namespace {

const engine::TemplateRef kEffect("RocketExplosionTestEffect");

// Target whose life is fixed at construction and does not change when it is damaged, so a test can
// hit the same living target many times.
class StubTarget : public ITarget {
 public:
  explicit StubTarget(bool alive) : _alive(alive) {}
  // Number of Damage calls, not an amount of damage; the bullet passed in is ignored.
  int damage = 0;
  engine::Event<ITarget&>& OnDead() override { return _onDead; }
  glm::vec3 WorldTransform() const override { return {}; }
  bool HaveLife() const override { return _alive; }
  bool HaveTarget() const override { return false; }
  void SetHaveTarget(bool) override {}
  void SetTarget(bool) override {}
  int Priority() const override { return 1; }
  void Damage(Bullet&) override { ++damage; }

 private:
  bool _alive;
  engine::Event<ITarget&> _onDead;
};

// Over private resources holding only the shipped sounds and mixer, with a recording device.
class RocketExplosionTest : public vorn::testing::SoundUxTestWorld {
 protected:
  RocketExplosionTest() {
    // The hub and event manager are static state, so they are reset before anything in this test
    // can use them.
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    CopyShippedSound();
    vorn::RegisterSoundTypes();
    // The manager gives every shipped sound its source, as start-up does.
    vorn::SoundManager::Initialize();
    engine::Templates::Register(kEffect.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Effect");
      auto& particles = root.AddComponent<engine::ParticleSystem>();
      // Emission lasts 0.2 s and a particle lives 0.1 s, so an effect is over about 0.3 s after it
      // starts.
      particles.main().duration = 0.2f;
      particles.main().loop = false;
      particles.main().startLifetime = 0.1f;
      root.AddComponent<ParticleController>();
      return root;
    });
    engine::GameObject& holder = engine::GameObject::Create("RocketExplosion");
    // The holder stays inactive while the component is added and given its effect, so the
    // component first becomes active with the template already set. Activating it earlier would
    // let it start without an effect to fill its pool from.
    holder.SetActive(false);
    explosion = &holder.AddComponent<RocketExplosion>();
    explosion->SetParticleExplosion(kEffect);
    holder.SetActive(true);
  }
  ~RocketExplosionTest() override {
    // The world goes first, so its objects are torn down before the static event state is reset
    // and not after it.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // Makes a bullet of the given type at the given position and fires it along +z. Tests call Hit
  // on the result without stepping the world, so the bullet is still where it was placed when it
  // hits.
  Bullet& MakeShot(Bullet::TypeBullet type, glm::vec3 position) {
    engine::GameObject& go = engine::GameObject::Create("Shot");
    go.transform().SetPosition(position);
    Bullet& bullet = go.AddComponent<Bullet>();
    bullet.SetCurrentType(type);
    bullet.Shot({0, 0, 1});
    return bullet;
  }
  // Lists the pool's objects whose own active flag is on, in pool order, so a test can compare the
  // result with a particular slot.
  [[nodiscard]] std::vector<engine::GameObject*> ActiveEffects() const {
    std::vector<engine::GameObject*> active;
    for (const auto& effect : explosion->Pool()->Objects())
      if (effect->ActiveSelf()) active.push_back(effect.Get());
    return active;
  }
  // Returns the largest absolute sample the device has recorded, or 0 if it has recorded nothing.
  // Tests that use it clear the device first, so that only sound from their own hit counts.
  [[nodiscard]] float Loudest() const {
    float peak = 0;
    for (float sample : device->Recorded()) peak = std::max(peak, std::abs(sample));
    return peak;
  }

  RocketExplosion* explosion = nullptr;
};

TEST_F(RocketExplosionTest, CreationWarmsTwentyEffectsAndTakesTheShippedSound) {
  ASSERT_NE(explosion->Pool(), nullptr);
  // The 20 effects exist before any rocket has hit, and all of them are inactive.
  EXPECT_EQ(explosion->Pool()->Objects().size(), 20u);
  EXPECT_TRUE(ActiveEffects().empty());
  ASSERT_TRUE(explosion->SoundExplosion());
  // Nothing in the fixture assigns the sound, so the explosion has to find it itself; equality
  // with the loaded resource shows it uses the shared asset.
  EXPECT_EQ(explosion->SoundExplosion(), engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundExplosion"));
  ASSERT_NE(explosion->SoundExplosion()->Source(), nullptr);
}

TEST_F(RocketExplosionTest, RocketHitOnALivingTargetSoundsAndShowsAnEffectWhereItHit) {
  Bullet& rocket = MakeShot(Bullet::TypeBullet::RocketBullet, {3, 1, 7});
  StubTarget target(true);
  device->Clear();
  rocket.Hit(target);

  // The explosion must not call Damage again on top of the hit itself, so the count stays at 1.
  EXPECT_EQ(target.damage, 1) << "a rocket does no extra damage";
  EXPECT_TRUE(explosion->SoundExplosion()->IsPlay());
  ASSERT_NE(explosion->SoundExplosion()->Source(), nullptr);
  const float pitch = explosion->SoundExplosion()->Source()->Pitch();
  EXPECT_GE(pitch, 0.8f);
  EXPECT_LE(pitch, 1.1f);
  const auto effects = ActiveEffects();
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects.front()->transform().Position(), glm::vec3(3, 1, 7));
  // The sound has to be mixed before it can be measured, so the world steps before the recording
  // is read.
  Step(2);
  EXPECT_GT(Loudest(), 0.01f) << "the explosion is heard in the mix";
}

TEST_F(RocketExplosionTest, PitchVariesBetweenExplosionsWithinItsRange) {
  StubTarget target(true);
  ASSERT_NE(explosion->SoundExplosion()->Source(), nullptr);
  std::set<float> pitches;
  for (int i = 0; i < 12; ++i) {
    MakeShot(Bullet::TypeBullet::RocketBullet, {0, 0, 0}).Hit(target);
    // The pitch is read straight after each hit, because all explosions share one source and the
    // next hit sets it again.
    const float pitch = explosion->SoundExplosion()->Source()->Pitch();
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.1f);
    pitches.insert(pitch);
  }
  // Twelve random pitches must give at least seven different values. This leaves room for repeats
  // but fails for a fixed pitch or a choice among a few.
  EXPECT_GT(pitches.size(), 6u);
}

// One hit that must stay silent; the name becomes the test's name.
struct SilentCase {
  const char* name;
  Bullet::TypeBullet type;
  bool targetAlive;
};

class RocketExplosionSilentTest : public RocketExplosionTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(RocketExplosionSilentTest, NoSoundAndNoEffect) {
  const SilentCase& c = GetParam();
  StubTarget target(c.targetAlive);
  device->Clear();
  MakeShot(c.type, {1, 2, 3}).Hit(target);
  EXPECT_FALSE(explosion->SoundExplosion()->IsPlay());
  EXPECT_TRUE(ActiveEffects().empty());
  Step(2);
  // The limit is far below the 0.01 that an audible explosion must exceed, yet tolerates tiny
  // rounding residue in the mix.
  EXPECT_LT(Loudest(), 1e-6f);
}

// Each case breaks one condition and keeps the other: a living target with an ordinary bullet,
// then a rocket with a dead target. A pass therefore shows that both conditions are needed.
INSTANTIATE_TEST_SUITE_P(Rocket, RocketExplosionSilentTest,
                         ::testing::Values(SilentCase{"OrdinaryBulletOnLivingTarget", Bullet::TypeBullet::DefaultBullet,
                                                      true},
                                           SilentCase{"RocketOnDeadTarget", Bullet::TypeBullet::RocketBullet, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RocketExplosionTest, DisabledExplosionIgnoresRocketHits) {
  explosion->SetEnabled(false);
  StubTarget target(true);
  MakeShot(Bullet::TypeBullet::RocketBullet, {0, 0, 0}).Hit(target);
  EXPECT_TRUE(ActiveEffects().empty());
  explosion->SetEnabled(true);
  MakeShot(Bullet::TypeBullet::RocketBullet, {0, 0, 0}).Hit(target);
  // Exactly one effect means that enabling restores the reaction and that the hit made while
  // disabled was dropped, not kept for later.
  EXPECT_EQ(ActiveEffects().size(), 1u);
}

TEST_F(RocketExplosionTest, MoreThanTwentyAtOnceGrowTheEffectPoolAndFinishedOnesAreReused) {
  StubTarget target(true);
  // No step runs between the hits, so no effect can finish and be reused. The first 20 use up the
  // warmed objects and the 21st has to be created.
  for (int i = 0; i < 21; ++i) MakeShot(Bullet::TypeBullet::RocketBullet, {float(i), 0, 0}).Hit(target);
  EXPECT_EQ(explosion->Pool()->Objects().size(), 21u);
  EXPECT_EQ(ActiveEffects().size(), 21u);
  // The effects hide themselves once played out, so the next blast takes the first one again.
  Step(30);
  EXPECT_TRUE(ActiveEffects().empty());
  MakeShot(Bullet::TypeBullet::RocketBullet, {0, 0, 0}).Hit(target);
  // The object added for the 21st blast stays in the pool, and reuse adds no other.
  EXPECT_EQ(explosion->Pool()->Objects().size(), 21u);
  EXPECT_EQ(ActiveEffects(), std::vector<engine::GameObject*>{explosion->Pool()->Objects().front().Get()});
}

}  // namespace
}  // namespace game
