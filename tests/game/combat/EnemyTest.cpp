// Tests of a zombie's life: hit points and hits, random size and colour, state entry actions,
// the order and timing of its death, its live-target registration, and the ragdoll switch
// when it falls and stands up again from the pool.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/feedback/Feedback.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FlickerFeedback.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/EnemyRagdoll.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::Color;

constexpr Color kLow{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kHigh{1.0f, 0.0f, 0.0f, 1.0f};
// Must equal the damage colour written in Setting, since the flicker checks compare against it.
constexpr Color kDamage{1.0f, 1.0f, 1.0f, 1.0f};
// At 0.02 s per step this is 25 steps of lying as a ragdoll.
constexpr float kRagdollSeconds = 0.5f;

// A feedback that is not a flicker, so the zombie must skip it.
class PauseFeedback : public engine::Feedback {
 public:
  [[nodiscard]] float Duration() const override { return 0.1f; }
};

// Compares with a small tolerance because the colours are interpolated and stored as floats.
void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Fills the settings from JSON, as designer data. With both scales at 1, as Make uses by default,
// the size still depends on the band drawn in SetLevel.
std::shared_ptr<GameSetting> Setting(float minScale, float maxScale) {
  auto setting = std::make_shared<GameSetting>();
  engine::FromJsonInto(nlohmann::json{{"minScaleZombie", minScale},
                                      {"maxScaleZombie", maxScale},
                                      {"colorDamageZombie", {{"r", 1}, {"g", 1}, {"b", 1}, {"a", 1}}}},
                       *setting);
  return setting;
}

// A zombie assembled by hand: root (Enemy, EnemyMove, EnemyRagdoll, box), a body with a
// renderer and an animator, three loose bones under the body, a marker and a damage player.
struct Rig {
  // The plain pointers refer to objects owned by the world and end with it. The two materials are
  // shared, so tests can compare them with what the renderer uses.
  engine::GameObject* root = nullptr;
  Enemy* enemy = nullptr;
  EnemyRagdoll* ragdoll = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::Transform* body = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::Animator* animator = nullptr;
  engine::GameObject* marker = nullptr;
  engine::FeedbackPlayer* feedback = nullptr;
  std::vector<engine::Rigidbody*> bones;
  std::shared_ptr<engine::Material> life;
  std::shared_ptr<engine::Material> dead;
};

class EnemyTest : public engine::testing::TestWorld {
 protected:
  // The static events are cleared before the test as well as after it, so listeners left elsewhere
  // cannot add to its counts.
  EnemyTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }
  ~EnemyTest() override {
    // Destroying the zombies runs their disable hooks, which still raise static events. The world
    // therefore has to go before the events are cleared.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // Built inactive so the designer data is in place before the creation hooks run.
  Rig Make(std::shared_ptr<GameSetting> setting = Setting(1.0f, 1.0f)) {
    Rig rig;
    rig.root = &engine::GameObject::Create("Zombie");
    rig.root->SetActive(false);
    rig.box = &rig.root->AddComponent<engine::BoxCollider>();
    rig.box->SetIsTrigger(true);

    engine::GameObject& body = engine::CreatePrimitive(engine::PrimitiveType::Capsule, "Body");
    body.transform().SetParent(&rig.root->transform(), false);
    rig.body = &body.transform();
    rig.renderer = body.GetComponent<engine::MeshRenderer>();
    rig.life = std::make_shared<engine::Material>("Life");
    rig.dead = std::make_shared<engine::Material>("Dead");
    // Set as the shared material, so a later tint can be told apart: it must land on the
    // renderer's own copy and leave this object as it was.
    rig.renderer->SetSharedMaterial(rig.life);
    auto controller = std::make_shared<engine::AnimatorController>();
    // Both parameters are declared because the mover writes the speed and the ragdoll writes the
    // walk style, and the tests read the style back.
    controller->AddFloat("SpeedMove");
    controller->AddInt("Walk");
    controller->AddState({"Idle", nullptr});
    rig.animator = &body.AddComponent<engine::Animator>();
    rig.animator->SetController(controller);

    // Far apart and unjoined, so each bone falls on its own.
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& bone = engine::GameObject::Create("Bone" + std::to_string(i));
      bone.transform().SetParent(rig.body, false);
      // Bones sit at x 0, 3 and 6 and at heights 1, 2 and 3. With boxes of 0.2 they cannot touch
      // one another when they fall.
      bone.transform().SetLocalPosition({static_cast<float>(i) * 3.0f, 1.0f + static_cast<float>(i), 0.0f});
      bone.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
      auto& rigidbody = bone.AddComponent<engine::Rigidbody>();
      // Kinematic while the zombie lives, so the bones follow the body and do not fall. The death
      // state releases them.
      rigidbody.SetIsKinematic(true);
      rig.bones.push_back(&rigidbody);
    }

    rig.marker = &engine::GameObject::Create("Marker");
    rig.marker->transform().SetParent(&rig.root->transform(), false);

    rig.feedback = &rig.root->AddComponent<engine::FeedbackPlayer>();
    // The flickers get red and blue, so the white damage colour found on them later must have been
    // set by the zombie.
    rig.feedback->AddFeedback<engine::FlickerFeedback>(engine::Ref<engine::Renderer>(rig.renderer), Color::Red(), 1.0f,
                                                       0.1f);
    // Placed between the flickers, so they are at positions 0 and 2 and a search that stopped at
    // the first other feedback would miss the second.
    rig.feedback->AddFeedback<PauseFeedback>();
    rig.feedback->AddFeedback<engine::FlickerFeedback>(engine::Ref<engine::Renderer>(rig.renderer), Color::Blue(), 1.0f,
                                                       0.1f);

    rig.enemy = &rig.root->AddComponent<Enemy>();
    rig.ragdoll = &rig.root->AddComponent<EnemyRagdoll>();
    rig.root->AddComponent<EnemyMove>();
    rig.enemy->SetGameSetting(std::move(setting));
    rig.enemy->SetFeedbackDamage(rig.feedback);
    rig.enemy->SetTimeLifeRagdoll(kRagdollSeconds);
    rig.enemy->SetTargetSelected(rig.marker);
    rig.enemy->SetLowColor(kLow);
    rig.enemy->SetHighColor(kHigh);
    rig.enemy->SetRenderer(rig.renderer);
    // The order counts: the first bone added is bone 0, the one that receives the push at death.
    for (engine::Rigidbody* bone : rig.bones) rig.ragdoll->AddBone(*bone);
    rig.ragdoll->SetGlobalModel(&rig.root->transform());
    rig.ragdoll->SetLocalModel(rig.body);
    rig.ragdoll->SetAnimator(rig.animator);
    rig.ragdoll->SetRenderer(rig.renderer);
    rig.ragdoll->SetLifeMaterial(rig.life);
    rig.ragdoll->SetDeadMaterial(rig.dead);
    // Links the ragdoll to the zombie's state changes. Tests that set a state on the enemy reach
    // the bones, materials and animator through this link.
    rig.ragdoll->SetCurrentEnemy(rig.enemy);
    rig.root->SetActive(true);
    return rig;
  }

  // Bullets are only passed along; an inactive one keeps its own hooks out of the way.
  Bullet& AnyBullet() {
    engine::GameObject& go = engine::GameObject::Create("Bullet");
    go.SetActive(false);
    return go.AddComponent<Bullet>();
  }

  // Steps until the given seconds of game time have passed since the call.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  // Walks the list of live targets and compares addresses. The Enemy pointer is converted to its
  // ITarget base for this, so the comparison is right even when the two addresses differ.
  static bool Registered(Enemy& enemy) {
    for (ITarget* target : GameEvent::Targets())
      if (target == &enemy) return true;
    return false;
  }
};

// A draw between 0 and 100 and the factor it must give for the largest scale.
struct DrawCase {
  float r;
  float factor;
};

class EnemyScaleFactorTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(EnemyScaleFactorTest, DrawPicksTheFactorOfItsBand) {
  EXPECT_FLOAT_EQ(ScaleFactorForDraw(GetParam().r), GetParam().factor) << "r = " << GetParam().r;
}

// The upper end belongs to its band: 50 gives 0.3 and 50.01 gives 0.5. The bands end at 50, 80,
// 90, 95 and 100, and the factors do not rise steadily: 0.3, 0.5, 1, 0.8, 1. Whoever changes the
// order of the comparisons has to check both sides of each limit.
INSTANTIATE_TEST_SUITE_P(Bands, EnemyScaleFactorTest,
                         ::testing::Values(DrawCase{0.0f, 0.3f}, DrawCase{50.0f, 0.3f}, DrawCase{50.01f, 0.5f},
                                           DrawCase{80.0f, 0.5f}, DrawCase{80.01f, 1.0f}, DrawCase{90.0f, 1.0f},
                                           DrawCase{90.01f, 0.8f}, DrawCase{95.0f, 0.8f}, DrawCase{95.01f, 1.0f},
                                           DrawCase{100.0f, 1.0f}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("R {}", c.r); }));

struct ColorCase {
  float scale;
  Color expected;
};

class EnemyLifeColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(EnemyLifeColorTest, ColourFollowsScaleUpToThree) {
  ExpectColor(LifeColorForScale(kLow, kHigh, GetParam().scale), GetParam().expected);
}

// The scale is divided by 3 and held between 0 and 1 to mix the two colours. Scale 1.5 is the
// middle, so half red and half green; 4.5 gives the same as 3, and -1 the same as 0.
INSTANTIATE_TEST_SUITE_P(Scales, EnemyLifeColorTest,
                         ::testing::Values(ColorCase{0.0f, kLow}, ColorCase{1.5f, Color{0.5f, 0.5f, 0.0f, 1.0f}},
                                           ColorCase{3.0f, kHigh}, ColorCase{4.5f, kHigh}, ColorCase{-1.0f, kLow}),
                         ::railwarden::testing::NameCasesBy([](const auto& c) {
                           return fmt::format("Scale {}", c.scale);
                         }));

TEST_F(EnemyTest, SetLevelDrawsBandThenScaleAndColoursItsOwnMaterial) {
  Rig rig = Make(Setting(0.9f, 2.4f));
  for (uint32_t seed : {3u, 11u, 29u, 57u}) {
    // The global generator and a second source get the same seed, so the test can repeat the
    // draws: first the band, then the scale. An extra draw in SetLevel before or between them, or
    // a changed order, would shift the sequence and break the comparison.
    engine::Random::InitState(seed);
    engine::RandomSource expected(seed);
    const float r = expected.Range(0.0f, 100.0f);
    // With a draw up to 50 the upper bound is 2.4 × 0.3 = 0.72, below the lower bound of 0.9. The
    // expected value comes from the same Range call, so the test follows however Range treats such
    // bounds.
    const float s = expected.Range(0.9f, 2.4f * ScaleFactorForDraw(r));
    rig.enemy->SetLevel(4);
    // The level is taken over directly as the number of hit points.
    EXPECT_EQ(rig.enemy->Heals(), 4);
    EXPECT_FLOAT_EQ(rig.root->transform().LocalScale().x, s) << "seed " << seed;
    EXPECT_FLOAT_EQ(rig.root->transform().LocalScale().z, s);
    ExpectColor(rig.renderer->material().color(), LifeColorForScale(kLow, kHigh, s));
  }
  // The shared material keeps its white, so the tint of one zombie does not colour the others that
  // use it.
  ExpectColor(rig.life->color(), Color::White());
}

TEST_F(EnemyTest, SecondSetLevelReusesTheRenderersCopy) {
  Rig rig = Make();
  rig.enemy->SetLevel(1);
  // Makes sure that the first level has already made a copy, or the address comparison below would
  // say nothing about reuse.
  ASSERT_TRUE(rig.renderer->HasMaterialInstance());
  const engine::Material* copy = rig.renderer->RenderMaterial();
  rig.enemy->SetLevel(2);
  EXPECT_EQ(rig.renderer->RenderMaterial(), copy) << "a second level must not copy the material again";
  EXPECT_EQ(rig.renderer->sharedMaterial(), rig.life);
}

TEST_F(EnemyTest, ThreeHitPointsTwoDamagesThenDeathWithoutDamage) {
  Rig rig = Make();
  // Put into the walking state first, so the later change to Dead is a real one.
  rig.enemy->SetCurrentState(EnemyState::Move);
  rig.enemy->SetLevel(3);
  int damages = 0;
  int deaths = 0;
  rig.enemy->OnDamage.AddListener([&] { ++damages; });
  rig.enemy->OnEnemyDead.AddListener([&] { ++deaths; });
  Bullet& bullet = AnyBullet();

  // Hit points and damage events after each of the three hits. The last pair keeps the 2: the
  // killing hit raises the death event in place of the damage event.
  const std::vector<std::pair<int, int>> afterHit{{2, 1}, {1, 2}, {0, 2}};
  for (const auto& [heals, damageCount] : afterHit) {
    rig.enemy->Damage(bullet);
    EXPECT_EQ(rig.enemy->Heals(), heals);
    EXPECT_EQ(damages, damageCount);
  }
  EXPECT_EQ(rig.enemy->CurrentState(), EnemyState::Dead);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(rig.enemy->HaveLife());

  // A fourth hit on the dead zombie must not take the hit points below zero or report the death
  // again.
  rig.enemy->Damage(bullet);
  EXPECT_EQ(rig.enemy->Heals(), 0) << "a dead zombie takes no more hits";
  EXPECT_EQ(deaths, 1);
}

TEST_F(EnemyTest, HitsOnAnInactiveZombieAreIgnored) {
  Rig rig = Make();
  rig.enemy->SetLevel(2);
  rig.root->SetActive(false);
  int damages = 0;
  rig.enemy->OnDamage.AddListener([&] { ++damages; });
  rig.enemy->Damage(AnyBullet());
  EXPECT_EQ(rig.enemy->Heals(), 2);
  EXPECT_EQ(damages, 0);
  // The zombie still has 2 hit points here, so life also requires an active object and not just
  // points.
  EXPECT_FALSE(rig.enemy->HaveLife());
}

TEST_F(EnemyTest, KillingHitStopsAndResetsTheDamageFlicker) {
  Rig rig = Make();
  rig.enemy->SetLevel(2);
  // Plays the feedback on damage, the way a scene would wire it.
  rig.enemy->OnDamage.AddPersistentListener(*rig.feedback, &engine::FeedbackPlayer::PlayFeedbacks);
  rig.enemy->Damage(AnyBullet());
  ASSERT_TRUE(rig.feedback->IsPlaying());
  // No step runs between the two hits, so the flicker cannot have ended by itself. It is the death
  // that stops it; left running, it would go on colouring the renderer that the ragdoll gives its
  // dead look.
  rig.enemy->Damage(AnyBullet());
  EXPECT_FALSE(rig.feedback->IsPlaying());
}

TEST_F(EnemyTest, CreationCollectsOnlyFlickersAndGivesThemTheDamageColour) {
  Rig rig = Make();
  const auto& flickers = rig.enemy->Flickers();
  ASSERT_EQ(flickers.size(), 2u);
  EXPECT_EQ(flickers[0], rig.feedback->Feedbacks()[0].get());
  EXPECT_EQ(flickers[1], rig.feedback->Feedbacks()[2].get());
  for (auto* flicker : flickers) ExpectColor(flicker->FlickerColor(), kDamage);

  // The colour is spoiled on purpose and the object switched off and on. Its return shows that the
  // zombie sets it on each enabling and not just once at creation.
  flickers[1]->SetFlickerColor(Color::Blue());
  rig.root->SetActive(false);
  rig.root->SetActive(true);
  ExpectColor(flickers[1]->FlickerColor(), kDamage);
}

// Idle is not a state to stay in: the setter goes on to Move at once, so code waiting for
// CurrentState to be Idle would wait in vain. Finishing the stand-up ends in Move as well.
TEST_F(EnemyTest, IdleIsPassedStraightToMove) {
  Rig rig = Make();
  rig.enemy->SetCurrentState(EnemyState::Idle);
  EXPECT_EQ(rig.enemy->CurrentState(), EnemyState::Move);
  rig.enemy->SetCurrentState(EnemyState::StandUp);
  rig.enemy->CompleteStandUp();
  EXPECT_EQ(rig.enemy->CurrentState(), EnemyState::Move);
}

TEST_F(EnemyTest, StandUpSwitchesTheColliderBackOnAndDeathLeavesItOn) {
  Rig rig = Make();
  // Switched off by hand first, as the collider starts enabled and the check would otherwise prove
  // nothing.
  rig.box->SetEnabled(false);
  rig.enemy->SetCurrentState(EnemyState::StandUp);
  EXPECT_TRUE(rig.box->Enabled());
  rig.enemy->SetCurrentState(EnemyState::Dead);
  EXPECT_TRUE(rig.box->Enabled());
}

TEST_F(EnemyTest, InvalidStateIsAnOutOfRangeErrorNamingState) {
  Rig rig = Make();
  // A try block and not EXPECT_THROW, because the message is inspected too: it must name the state
  // and contain the value.
  try {
    rig.enemy->SetCurrentState(static_cast<EnemyState>(7));
    FAIL() << "expected std::out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("state"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << e.what();
  }
  // The ragdoll's handler checks the value on its own, without relying on the enemy's setter, and
  // rejects negative values as well.
  EXPECT_THROW(rig.ragdoll->CurrentEnemyOnOnUpdateState(static_cast<EnemyState>(-1)), std::out_of_range);
}

TEST_F(EnemyTest, EnablingAnnouncesTheLiveTargetWithTheMarkerHidden) {
  std::vector<Enemy*> spawned;
  // Added before Make, since the activation at the end of Make already raises the spawn event.
  EventManager::OnSpawnEnemy.Add([&](Enemy& e) { spawned.push_back(&e); });
  Rig rig = Make();
  EXPECT_TRUE(Registered(*rig.enemy));
  EXPECT_EQ(spawned, std::vector<Enemy*>{rig.enemy});
  // The marker was created active, so it is the enabling that hides it.
  EXPECT_FALSE(rig.marker->ActiveSelf());
  EXPECT_TRUE(rig.enemy->HaveLife());
  EXPECT_EQ(rig.enemy->Priority(), 1);

  rig.enemy->SetTarget(true);
  EXPECT_TRUE(rig.enemy->HaveTarget());
  EXPECT_TRUE(rig.marker->ActiveSelf());
  // The two setters work on the same hold: what SetTarget switched on, marker included,
  // SetHaveTarget switches off.
  rig.enemy->SetHaveTarget(false);
  EXPECT_FALSE(rig.marker->ActiveSelf());

  // Deactivated while being aimed at. The hold must be dropped then, or a zombie coming back from
  // the pool would appear as already taken.
  rig.enemy->SetTarget(true);
  rig.root->SetActive(false);
  EXPECT_FALSE(Registered(*rig.enemy));
  EXPECT_FALSE(rig.enemy->HaveTarget());
  rig.root->SetActive(true);
  EXPECT_FALSE(rig.marker->ActiveSelf());
}

// Height 2 plus half the vertical scale of 2 gives 3. The other two coordinates stay those of the
// root.
TEST_F(EnemyTest, AimPointIsRaisedByHalfTheHeightScale) {
  Rig rig = Make();
  rig.root->transform().SetPosition({1.0f, 2.0f, 3.0f});
  rig.root->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
  const glm::vec3 aim = rig.enemy->WorldTransform();
  EXPECT_FLOAT_EQ(aim.x, 1.0f);
  EXPECT_FLOAT_EQ(aim.y, 3.0f);
  EXPECT_FLOAT_EQ(aim.z, 3.0f);
}

TEST_F(EnemyTest, DeathLeavesTargetsAtOnceAndIsReportedAfterTheRagdollTime) {
  Rig rig = Make();
  rig.enemy->SetCurrentState(EnemyState::Move);
  // Collects all announcements of one death in a single list, so their order across the zombie and
  // the two static hubs can be compared.
  std::vector<std::string> journal;
  rig.enemy->OnDead().Add([&](ITarget& t) {
    EXPECT_EQ(&t, static_cast<ITarget*>(rig.enemy));
    journal.push_back("OnDead");
  });
  GameEvent::OnDispawnTarget.Add([&](ITarget&) { journal.push_back("DestroyTarget"); });
  rig.enemy->OnEnemyDead.AddListener([&] { journal.push_back("OnEnemyDead"); });
  GameEvent::OnEnemyDead.Add([&](Enemy& e) {
    EXPECT_EQ(&e, rig.enemy);
    EXPECT_TRUE(rig.root->ActiveSelf()) << "reported before the deactivation";
    journal.push_back("Hub.OnEnemyDead");
  });
  EventManager::OnDestroyEnemy.Add([&](Enemy&) { journal.push_back("DestroyEnemy"); });
  rig.enemy->SetTarget(true);

  rig.enemy->SetLevel(1);
  // One hit point, so this hit kills. The target leaves the list in the same call, before a step
  // runs, and turrets cannot go on aiming at a falling zombie.
  rig.enemy->Damage(AnyBullet());
  EXPECT_FALSE(Registered(*rig.enemy));
  EXPECT_FALSE(rig.enemy->HaveTarget());
  EXPECT_FALSE(rig.marker->ActiveSelf());
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDead", "DestroyTarget", "OnEnemyDead"}));

  // 0.4 s are 20 steps, still short of the 25 the ragdoll time lasts. The 10 steps that follow
  // bring it to 0.6 s.
  StepSeconds(kRagdollSeconds - 0.1f);
  EXPECT_EQ(journal.size(), 3u) << "still lying as a ragdoll";
  EXPECT_TRUE(rig.root->ActiveSelf());

  StepSeconds(0.2f);
  // OnDead and DestroyTarget come a second time after the delayed report, so a listener hears both
  // twice for one death and must cope with that. The report itself comes once, while the object is
  // still active.
  EXPECT_EQ(journal, (std::vector<std::string>{"OnDead", "DestroyTarget", "OnEnemyDead", "Hub.OnEnemyDead", "OnDead",
                                               "DestroyTarget", "DestroyEnemy"}));
  EXPECT_FALSE(rig.root->ActiveSelf());
}

TEST_F(EnemyTest, RestoreDropsTheHoldAndStandsUp) {
  Rig rig = Make();
  rig.enemy->SetCurrentState(EnemyState::Move);
  rig.enemy->SetTarget(true);
  // The collider is off before the call, so the check at the end shows that Restore passes through
  // the stand-up state and its entry action.
  rig.box->SetEnabled(false);
  rig.enemy->Restore();
  EXPECT_FALSE(rig.enemy->HaveTarget());
  EXPECT_FALSE(rig.marker->ActiveSelf());
  EXPECT_EQ(rig.enemy->CurrentState(), EnemyState::StandUp);
  EXPECT_TRUE(rig.box->Enabled());
}

TEST_F(EnemyTest, FallingLoosensTheBonesWithTheDeadLookAndPushesBoneZeroBackAndUp) {
  Rig rig = Make();
  // Facing +X, so "backwards" is -X.
  rig.root->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  // Moved away from zero so that its return to the origin of the root can be seen when the zombie
  // falls.
  rig.body->SetLocalPosition({0.0f, 0.3f, 0.0f});
  rig.enemy->SetCurrentState(EnemyState::Dead);

  EXPECT_FALSE(rig.animator->Enabled());
  EXPECT_EQ(rig.renderer->sharedMaterial(), rig.dead);
  EXPECT_EQ(rig.body->LocalPosition(), glm::vec3(0.0f));
  for (engine::Rigidbody* bone : rig.bones) EXPECT_FALSE(bone->IsKinematic());

  // The impulse becomes a velocity in the next physics step, so reading it before would give
  // nothing.
  Step();
  const glm::vec3 pushed = rig.bones[0]->Velocity();
  const glm::vec3 expectedDirection = glm::normalize(glm::vec3(-1.0f, 1.0f, 0.0f));
  // An impulse of 100 on mass 1 gives a speed of about 100. The limit of 50 leaves room for
  // damping and for contacts.
  EXPECT_GT(glm::length(pushed), 50.0f) << "an impulse of 100 on a body of mass 1";
  // A dot product of 0.99 allows about 8 degrees of deviation, enough for gravity to bend the
  // direction a little.
  EXPECT_GT(glm::dot(glm::normalize(pushed), expectedDirection), 0.99f);
  EXPECT_LT(glm::length(rig.bones[1]->Velocity()), 1.0f) << "only bone 0 is pushed";
}

TEST_F(EnemyTest, PooledZombieStandsUpWithBonesBackAndANewWalkStyle) {
  Rig rig = Make();
  // Taken before the fall from the bones themselves, to be compared with what the ragdoll puts
  // back.
  std::vector<glm::vec3> recorded;
  for (engine::Rigidbody* bone : rig.bones) recorded.push_back(bone->transform().LocalPosition());

  rig.enemy->SetLevel(1);
  rig.enemy->Damage(AnyBullet());
  StepSeconds(kRagdollSeconds + 0.1f);
  ASSERT_FALSE(rig.root->ActiveSelf());
  // Bone 1 is used because it simply falls, whereas bone 0 is thrown upwards first.
  EXPECT_LT(rig.bones[1]->transform().LocalPosition().y, recorded[1].y - 0.1f) << "the bones fell meanwhile";

  // The pool's order: activate, then stand up and level.
  rig.root->SetActive(true);
  // Activation alone does not rebuild the body. The stand-up state turns the animator on, restores
  // the living material and puts the bones back.
  rig.enemy->SetCurrentState(EnemyState::StandUp);
  EXPECT_TRUE(rig.animator->Enabled());
  EXPECT_EQ(rig.renderer->sharedMaterial(), rig.life);
  // The object has been activated twice by now. Recording again on the second activation would add
  // entries, or store the fallen pose as the start.
  ASSERT_EQ(rig.ragdoll->StartPositions().size(), rig.bones.size()) << "recorded once";
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    EXPECT_TRUE(rig.bones[i]->IsKinematic());
    // Compared exactly, since the positions are stored and written back without calculation.
    EXPECT_EQ(rig.bones[i]->transform().LocalPosition(), recorded[i]) << "bone " << i;
  }

  // The second life dies on the same built-once wait.
  rig.enemy->SetLevel(1);
  // Counted from the second life on, so the report of the first death is not included.
  int reported = 0;
  GameEvent::OnEnemyDead.Add([&](Enemy&) { ++reported; });
  rig.enemy->Damage(AnyBullet());
  StepSeconds(kRagdollSeconds - 0.1f);
  EXPECT_EQ(reported, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(reported, 1);
}

TEST_F(EnemyTest, EveryStandUpDrawsOneOfFourWalkStyles) {
  Rig rig = Make();
  std::set<int> seen;
  // With an even draw, 64 tries miss a given style with a chance of 0.75 to the power of 64, about
  // 1 in 100 million, so the test does not fail by bad luck.
  for (int i = 0; i < 64; ++i) {
    rig.enemy->SetCurrentState(EnemyState::StandUp);
    seen.insert(rig.animator->GetInteger("Walk"));
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(EnemyTest, WalkingStatesLeaveTheBodyAsItIs) {
  Rig rig = Make();
  rig.enemy->SetCurrentState(EnemyState::StandUp);
  // A known walk style and a displaced bone serve as marks: standing up would draw a new style and
  // put the bone back, so both staying put shows that Move and Idle touch neither.
  rig.animator->SetInteger("Walk", 2);
  rig.bones[0]->transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  rig.enemy->SetCurrentState(EnemyState::Move);
  // Called on the ragdoll directly, because the enemy turns Idle into Move at once.
  rig.ragdoll->CurrentEnemyOnOnUpdateState(EnemyState::Idle);
  EXPECT_TRUE(rig.animator->Enabled());
  EXPECT_EQ(rig.animator->GetInteger("Walk"), 2);
  EXPECT_EQ(rig.bones[0]->transform().LocalPosition(), glm::vec3(5.0f));
}

}  // namespace
}  // namespace game
