// Tests of the shipped turret templates: three levels each whose looks differ, muzzles and a
// bullet pool per level, the kind's tuning, the upgrade animation whose event ends the upgrade
// pause, the purchase burst, mounting on a typed point, and bullets that go with the turret.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "content/Content.h"
#include "content/level/TurretTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Bullet.h"
#include "game/combat/PoolBullet.h"
#include "game/combat/Turret.h"
#include "game/combat/TurretPoint.h"
#include "game/combat/TurretSettings.h"
#include "game/economy/CardUpgrade.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace {

// Runs the same checks over the two turret kinds: the parameter supplies the type, from which the
// fixture builds a fresh turret, and the name of the card expected in its settings. The tests then
// follow a turret from its initial state through upgrade, purchase, mounting and destruction,
// stepping the world wherever an animation, an effect or a destruction needs time to finish. A
// last test without a fixture covers a type value beyond the known kinds.
struct KindCase {
  const char* name;
  game::TurretType type;
  const char* card;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the kind's name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TurretTemplateTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<KindCase> {
 protected:
  TurretTemplateTest() {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
  }
  ~TurretTemplateTest() override {
    // The world goes first, so whatever its objects do to the static event state while being
    // destroyed is wiped by the two resets after it.
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
  }
  game::Turret& Make() { return engine::InstantiateAs<game::Turret>(content::TurretTemplate(GetParam().type)); }
};

// What a player sees of a level: the colours of its parts and how many barrels it has.
std::tuple<std::set<std::tuple<float, float, float>>, size_t> Look(const game::TurretLevel& level) {
  // A set ignores order and repeats: two parts painted alike count as one colour.
  std::set<std::tuple<float, float, float>> colours;
  // Only the first level's model is active in a new turret, so the search has to take in inactive
  // objects, or the hidden levels would yield no colours.
  for (const engine::MeshRenderer* renderer : level._model->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const engine::Color c = renderer->sharedMaterial()->color();
    colours.insert({c.r, c.g, c.b});
  }
  return {colours, level.PointsSpawnBullet().size()};
}

TEST_P(TurretTemplateTest, ThreeLevelsThatLookDifferentEachWithMuzzlesAndItsOwnPool) {
  game::Turret& turret = Make();
  EXPECT_EQ(turret.CurrentType(), GetParam().type);
  ASSERT_EQ(turret.MaxLevel(), content::kTurretTemplateLevels);
  // Pools are compared by address: two levels sharing one would collapse into a single entry and
  // leave fewer than three.
  std::set<game::PoolBullet*> pools;
  for (int i = 0; i < turret.MaxLevel(); ++i) {
    const game::TurretLevel& level = turret.Levels()[static_cast<size_t>(i)];
    EXPECT_EQ(level.PointsSpawnBullet().size(), static_cast<size_t>(i + 1)) << "one more barrel per level";
    EXPECT_EQ(level._model->ActiveSelf(), i == 0) << "a new turret shows its first level";
    EXPECT_NE(level._soundShot, nullptr);
    pools.insert(level._poolBullet.Get());
    // Compares each level with all lower ones, so the three levels give the pairs 1-0, 2-0 and
    // 2-1.
    for (int j = 0; j < i; ++j)
      EXPECT_NE(Look(level), Look(turret.Levels()[static_cast<size_t>(j)])) << i << " vs " << j;
  }
  EXPECT_EQ(pools.size(), 3u);
  ASSERT_NE(turret.Settings(), nullptr);
  EXPECT_EQ(turret.Settings()->CardUpdateState()->Name(), GetParam().card);
  EXPECT_GT(turret.Settings()->DistanceAttack(), 20.0f) << "reaches zombies well ahead of the train";
}

TEST_P(TurretTemplateTest, UpgradeAnimationEndsThePauseAndTheEffectsPlay) {
  game::Turret& turret = Make();
  Step();
  // Unlocking moves the turret from level 0 to level 1, whose model shows at once, while the
  // upgrade counts as incomplete until the animation's event arrives.
  turret.UnlockLevel();
  EXPECT_FALSE(turret.HaveCompleteUpgrade());
  EXPECT_TRUE(turret.ParticleUpgrade()->ActiveSelf());
  EXPECT_TRUE(turret.Levels()[1]._model->ActiveSelf());
  Step(60);
  EXPECT_TRUE(turret.HaveCompleteUpgrade()) << "the animation's closing event completed the upgrade";
  EXPECT_FALSE(turret.ParticleUpgrade()->ActiveSelf()) << "the burst hid itself";

  turret.Buy();
  EXPECT_TRUE(turret.ParticleBuy()->ActiveSelf());
}

TEST_P(TurretTemplateTest, MountedTurretSitsOnItsPointAndTakesItsRotation) {
  engine::GameObject& car = engine::GameObject::Create("Car");
  car.transform().SetPosition({3, 0, 7});
  engine::GameObject& pointObject = engine::GameObject::Create("Point");
  // The point is parented before its local position is set, so (0, 1.6, 1) is measured from the
  // car: (3, 0, 7) + (0, 1.6, 1) = (3, 1.6, 8), the turret's expected position.
  pointObject.transform().SetParent(&car.transform(), false);
  pointObject.transform().SetLocalPosition({0, 1.6f, 1});
  auto& point = pointObject.AddComponent<game::TurretPoint>();
  point.SetCurrentType(GetParam().type);
  // Set before mounting, because the turret is expected to have this rotation as soon as SetTurret
  // returns.
  point.SetRotationTurret(engine::Euler(0, 30, 0));
  EXPECT_TRUE(point.HaveFree());

  game::Turret& turret = Make();
  point.SetTurret(turret);
  EXPECT_FALSE(point.HaveFree());
  EXPECT_EQ(point.CurrentTurret(), &turret);
  EXPECT_EQ(turret.transform().Parent(), &pointObject.transform());
  EXPECT_LT(glm::distance(turret.transform().Position(), glm::vec3(3, 1.6f, 8)), 1e-4f);
  EXPECT_TRUE(engine::QuatEquals(turret.transform().LocalRotation(), engine::Euler(0, 30, 0)));

  // The test does not tell the point that its turret is destroyed; after the step HaveFree must
  // report the place as free all the same.
  engine::Destroy(turret.gameObject());
  Step();
  EXPECT_TRUE(point.HaveFree()) << "a point whose turret is gone is free again";
}

TEST_P(TurretTemplateTest, BulletsFlyInWorldSpaceAndGoWithTheirTurret) {
  game::Turret& turret = Make();
  Step();
  // An engine::Ref tests false once its object is destroyed, so these can still be asked about
  // their bullets afterwards. They are gathered beforehand because the levels and pools vanish
  // with the turret.
  std::vector<engine::Ref<game::Bullet>> bullets;
  for (const game::TurretLevel& level : turret.Levels()) {
    // Fatal on purpose: with empty pools the final loop would have nothing to look at and would
    // pass without proving anything.
    ASSERT_FALSE(level._poolBullet->Bullets().empty()) << "the pools are warm before the first shot";
    for (const auto& bullet : level._poolBullet->Bullets()) {
      // Having no parent also means that destroying the turret's hierarchy does not take the
      // bullets along, so their removal has to be arranged separately.
      EXPECT_EQ(bullet->transform().Parent(), nullptr) << "a moving train does not drag its shots";
      bullets.push_back(bullet);
    }
  }
  engine::Destroy(turret.gameObject());
  Step();
  for (const auto& bullet : bullets) EXPECT_FALSE(bullet) << "no orphaned bullets once the turret is gone";
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurretTemplateTest,
                         ::testing::Values(KindCase{"Hero", game::TurretType::HumanTurret, "CardBuyHero"},
                                           KindCase{"Gun", game::TurretType::GunTurret, "CardBuyGun"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(TurretTemplateNameTest, KindOutsideTheEnumerationIsANamedError) {
  // A plain try block is used because the message is checked as well: it must name the offending
  // argument. FAIL ends the test if nothing is thrown, and an exception of another type escapes
  // the handler and fails it too.
  try {
    (void)content::TurretTemplate(static_cast<game::TurretType>(2));
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("turretType"), std::string::npos);
  }
}

}  // namespace
