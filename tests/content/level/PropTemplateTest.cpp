// Tests of the shipped destructible props: each kind holds many attached pieces on the prop
// layer with colliders shaped like them and none offered as a target; a shipped bullet and a
// shipped rail car break them through real contacts under the level's layer matrix; and every
// tile of every location carries its props, the barricade on the rail.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/level/CombatTemplates.h"
#include "content/level/Layers.h"
#include "content/level/LocationTemplates.h"
#include "content/level/PropTemplates.h"
#include "content/level/TrainTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"
#include "game/combat/Bullet.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/world/DestroyedProps.h"
#include "game/world/DestroyedPropsDecal.h"
#include "game/world/Location.h"
#include "game/world/LocationTile.h"
#include "game/world/RailCar.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace {

using content::PropKind;

// Feeds both the per-kind suite and the loop of the bullet test, so a kind added here is covered
// by both.
const PropKind kKinds[] = {PropKind::Crates, PropKind::Fence, PropKind::Barrels};

// Shared ground for the prop tests: clean static events, the game's assets and the level's layer
// matrix, so contacts between layers are decided as in the level. Bullet, train and location
// templates are left to the tests that need them.
class PropTemplateTest : public engine::testing::TestWorld {
 protected:
  PropTemplateTest() : engine::testing::TestWorld(0.02f) {
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::RegisterGameAssets();
    content::ApplyLevelLayerMatrix();
  }
  ~PropTemplateTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
  }

  // A shipped prop standing on the ground at `position`.
  game::DestroyedProps& Prop(PropKind kind, glm::vec3 position) {
    // The new object belongs to the world, so the returned reference must not be used after the
    // world is reset. BuildProp has to put DestroyedProps on the root itself, as the result is
    // dereferenced unchecked.
    engine::GameObject& root = content::BuildProp(kind);
    root.transform().SetPosition(position);
    return *root.GetComponent<game::DestroyedProps>();
  }
  // Walks the hierarchy instead of Decals(), because a broken piece leaves that list but stays
  // under the root. With 12 pieces of which 5 are broken, Decals() holds 7 and this returns 5.
  [[nodiscard]] static int Flying(const game::DestroyedProps& props) {
    int flying = 0;
    for (game::DestroyedPropsDecal* piece : props.gameObject().GetComponentsInChildren<game::DestroyedPropsDecal>())
      flying += piece->HaveLife() ? 0 : 1;
    return flying;
  }
};

class PropKindTest : public PropTemplateTest, public ::testing::WithParamInterface<PropKind> {};

TEST_P(PropKindTest, ManyAttachedPiecesShapedLikeTheirLooksAndNeverTargets) {
  game::DestroyedProps& props = Prop(GetParam(), {0.0f, 0.0f, 0.0f});
  EXPECT_GT(props.Decals().size(), static_cast<size_t>(game::DestroyedProps::kBurstCount))
      << "the first hit must not burst the whole prop";
  EXPECT_GT(props.RadiusExplosion(), 0.0f);
  const auto pieces = props.gameObject().GetComponentsInChildren<game::DestroyedPropsDecal>();
  EXPECT_EQ(pieces.size(), props.Decals().size()) << "every piece listed";
  for (game::DestroyedPropsDecal* piece : pieces) {
    SCOPED_TRACE(piece->gameObject().Name());
    // Compares addresses, so a piece nested one level deeper fails even though the search above
    // finds it.
    EXPECT_EQ(&piece->transform().Parent()->gameObject(), &props.gameObject())
        << "pieces share the root's space, which the break radius measures in";
    EXPECT_EQ(piece->gameObject().Layer(), content::kLayerProp);
    EXPECT_TRUE(piece->HaveLife());
    ASSERT_NE(piece->Collider(), nullptr);
    EXPECT_FALSE(piece->Collider()->IsTrigger()) << "a flying piece lands on the ground";
    EXPECT_EQ(piece->Collider()->SharedMesh(), piece->GetComponent<engine::MeshFilter>()->sharedMesh());
  }
  // The target list is static and was cleared by the fixture, so an empty list means that building
  // this prop added nothing.
  EXPECT_TRUE(game::GameEvent::Targets().empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, PropKindTest, ::testing::ValuesIn(kKinds),
                         ::railwarden::testing::NameCasesBy([](PropKind kind) { return content::PropName(kind); }));

TEST_F(PropTemplateTest, ShippedBulletMovedIntoAShippedPropBreaksItAndIsUsedUp) {
  content::RegisterCombatTemplates();
  for (PropKind kind : kKinds) {
    SCOPED_TRACE(content::PropName(kind));
    // Earlier props stay in the world during the loop, so each kind gets its own place: enum
    // values 1 and 2 stand at x 40 and 80, out of reach of each other's pieces.
    game::DestroyedProps& props = Prop(kind, {40.0f * static_cast<float>(kind), 0.0f, 0.0f});
    const size_t before = props.Decals().size();
    // Kept as a plain pointer because the piece drops out of Decals() once broken, and its life is
    // asked for afterwards.
    game::DestroyedPropsDecal* aim = props.Decals().front().Get();

    game::Bullet& bullet = engine::InstantiateAs<game::Bullet>(engine::TemplateRef("Bullet"));
    bullet.transform().SetPosition(aim->transform().Position() + glm::vec3(0.0f, 0.0f, -6.0f));
    bullet.Shot({0, 0, 1});
    Step(2);
    // Proves the bullet is still unspent 6 units short of the piece, so the break checked below
    // comes from the move that follows.
    ASSERT_TRUE(bullet.gameObject().ActiveSelf());
    // Placing the bullet by hand keeps the test independent of its speed; the steps after it let
    // physics report the contact.
    bullet.transform().SetPosition(aim->transform().Position());
    Step(2);

    EXPECT_FALSE(bullet.gameObject().ActiveSelf());
    EXPECT_FALSE(aim->HaveLife());
    // Only a decrease is asked for, since one hit may take several neighbouring pieces along.
    EXPECT_LT(props.Decals().size(), before);
    EXPECT_GT(Flying(props), 0);
  }
}

TEST_F(PropTemplateTest, ShippedRailCarDrivingThroughTheBarricadeBreaksItAll) {
  content::RegisterTrainTemplates();
  game::DestroyedProps& crates = Prop(PropKind::Crates, {0.0f, 0.0f, 0.0f});
  const int pieces = static_cast<int>(crates.Decals().size());
  auto& car = engine::InstantiateAs<game::RailCar>(engine::TemplateRef("RailCarLead"));
  // Moved by hand, as the rail moves it, from well before the crates to well past them.
  for (float z = -6.0f; z <= 6.0f; z += 0.2f) {
    // Some 60 small moves with a step after each let physics see the car at every position; one
    // long jump could pass over pieces without touching them.
    car.transform().SetPosition({0.0f, 0.0f, z});
    Step();
  }
  EXPECT_TRUE(crates.Decals().empty());
  // Together with the empty list this accounts for every piece: each one counted before the drive
  // has lost its life and is still under the root.
  EXPECT_EQ(Flying(crates), pieces);
}

class LocationPropTest : public PropTemplateTest, public ::testing::WithParamInterface<int> {};

TEST_P(LocationPropTest, EveryTileCarriesItsPropsWithTheBarricadeOnTheRail) {
  content::RegisterLocationTemplates();
  const std::string name = fmt::format("Location{}", GetParam());
  auto& location = engine::InstantiateAs<game::Location>(engine::TemplateRef(name));
  engine::Spline* rail = location.CurrentSpline();
  ASSERT_NE(rail, nullptr);
  ASSERT_FALSE(location.Tiles().empty());
  for (const auto& tile : location.Tiles()) {
    const auto props = tile->gameObject().GetComponentsInChildren<game::DestroyedProps>();
    EXPECT_EQ(props.size(), 3u) << tile->gameObject().Name();
    for (const game::DestroyedProps* prop : props) {
      // Only the barricade has to stand on the rail. It is recognised by its object name, so
      // renaming it means changing this string too.
      if (prop->gameObject().Name() != "PropCrates") continue;
      const glm::vec3 at = prop->transform().Position();
      float nearest = INFINITY;
      // Samples 0.5 apart put one within 0.25 of the closest point, so on a straight stretch a
      // barricade 0.9 off the rail measures at most about 0.93 and still passes.
      for (float d = 0.0f; d <= rail->Length(); d += 0.5f)
        nearest = std::min(nearest, glm::distance(rail->Sample(d).position, at));
      EXPECT_LT(nearest, 1.0f) << "the train must drive through " << tile->gameObject().Name() << "'s barricade";
    }
  }
}

// These numbers go straight into the template names, so they start at 1.
INSTANTIATE_TEST_SUITE_P(ShippedLocations, LocationPropTest, ::testing::Values(1, 2, 3),
                         ::railwarden::testing::NameCasesBy([](int n) { return fmt::format("Location {}", n); }));

}  // namespace
