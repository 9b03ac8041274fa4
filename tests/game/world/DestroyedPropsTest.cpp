// Tests of destructible props: which pieces a hit breaks (radius, inclusive edge, the burst at
// 20 left), the burst emptying the list, destroyed pieces dropped, rail-car and bullet contacts
// on attached and flying pieces, a flying piece's push and end, the enable-time look-ups, and
// pieces never offered to turrets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "game/combat/Bullet.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/world/DestroyedProps.h"
#include "game/world/DestroyedPropsDecal.h"
#include "game/world/RailCar.h"
#include "tests/game/combat/TurretFixture.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Builds props out of pieces in a row, breaks them by hit, contact or bullet, and compares which
// pieces died, and in which order, with what the prop still lists. Each piece reports its death
// through its own event, and the fixture appends it to one list, so comparing that list also
// checks the order. The contact and bullet tests call the handlers directly instead of waiting for
// physics. Piece counts are chosen around the burst threshold: enough pieces keep the burst out of
// a test, and 21 listed pieces bring it on with one break.
class DestroyedPropsTest : public engine::testing::TestWorld {
 protected:
  // Frames last 0.02 s, which the timing test relies on: 480 steps are 9.6 s.
  DestroyedPropsTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }
  ~DestroyedPropsTest() override {
    // Tearing down the world still raises events from the pieces, so it happens while the
    // fixture's lists exist and before the static hubs are cleared for the next test.
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // A prop of `count` pieces one unit apart along x (piece i at x = i), built the way the
  // templates build them: a kinematic body and a decal on each child of the root.
  DestroyedProps& MakeProp(int count, float radius) {
    engine::GameObject& root = engine::GameObject::Create("Prop");
    // Moves the prop off the origin so that local and world positions differ: piece 3 is at local
    // x 3 but world x 103. Mixing the two in a distance check would then show.
    root.transform().SetPosition({100.0f, 0.0f, 0.0f});
    auto& props = root.AddComponent<DestroyedProps>();
    props.SetRadiusExplosion(radius);
    for (int i = 0; i < count; ++i) {
      engine::GameObject& go = engine::GameObject::Create("Piece" + std::to_string(i));
      go.transform().SetParent(&root.transform(), false);
      go.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
      auto& body = go.AddComponent<engine::Rigidbody>();
      // A piece is held in place by being kinematic; breaking it switches this off so that physics
      // can carry it away.
      body.SetIsKinematic(true);
      body.SetUseGravity(false);
      auto& piece = go.AddComponent<DestroyedPropsDecal>();
      piece.OnDead().Add([this](ITarget& dead) { deaths.push_back(&dead); });
      pieces.push_back(&piece);
    }
    // Fills the prop's list from its children, so it has to come after the loop. The list order is
    // then the piece index, which the expected orders depend on.
    props.AutoSearchDecal();
    return props;
  }
  // Turns piece indices into the pointer type the death list holds, so both can be compared
  // directly, order included.
  [[nodiscard]] std::vector<ITarget*> Pieces(const std::vector<int>& indices) const {
    std::vector<ITarget*> out;
    for (int i : indices) out.push_back(pieces[static_cast<size_t>(i)]);
    return out;
  }
  [[nodiscard]] static std::vector<DestroyedPropsDecal*> Listed(const DestroyedProps& props) {
    std::vector<DestroyedPropsDecal*> out;
    for (const auto& decal : props.Decals()) out.push_back(decal.Get());
    return out;
  }
  // A collider on an object that carries a rail car (or not); the car is never started.
  engine::Collider& Toucher(bool railCar) {
    engine::GameObject& go = engine::GameObject::Create(railCar ? "Car" : "Rock");
    // The object stays inactive, so the collider causes no contact of its own; the test passes it
    // to a piece's handler by hand.
    go.SetActive(false);
    if (railCar) go.AddComponent<RailCar>();
    return go.AddComponent<engine::BoxCollider>();
  }

  std::vector<DestroyedPropsDecal*> pieces;
  std::vector<ITarget*> deaths;
  // Kept by the fixture: the pieces still raise their withdrawal when the world goes.
  std::vector<ITarget*> spawned;
  std::vector<ITarget*> dispawned;
};

// One row of pieces and the single hit on it. The indices are also x positions, so the gap between
// two indices is their distance.
struct BreakCase {
  const char* name;
  int count;
  float radius;
  int hit;
  std::vector<int> broken;  // in the order they fly off
};

class DestroyedPropsBreakTest : public DestroyedPropsTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(DestroyedPropsBreakTest, HitBreaksThePiecesWithinTheRadius) {
  const BreakCase& c = GetParam();
  DestroyedProps& props = MakeProp(c.count, c.radius);
  props.CollisionDecal(*pieces[static_cast<size_t>(c.hit)]);

  // The order counts, not just the set: a hit on piece 5 with radius 1 breaks 4, 5, 6 in list
  // order, without the hit piece coming first.
  EXPECT_EQ(deaths, Pieces(c.broken));
  std::vector<DestroyedPropsDecal*> attached;
  for (int i = 0; i < c.count; ++i) {
    DestroyedPropsDecal* piece = pieces[static_cast<size_t>(i)];
    const bool broken = std::find(c.broken.begin(), c.broken.end(), i) != c.broken.end();
    EXPECT_EQ(piece->HaveLife(), !broken) << "piece " << i;
    if (!broken) attached.push_back(piece);
  }
  // Survivors must stay listed in their old order, since later breaks walk the same list.
  EXPECT_EQ(Listed(props), attached);
}

// The hit piece first, then the burst of every other piece in list order.
std::vector<int> HitThenRest(int hit, int count) {
  std::vector<int> out{hit};
  for (int i = 0; i < count; ++i) {
    if (i != hit) out.push_back(i);
  }
  return out;
}

// The radius cases use 25 pieces, which leaves 22 or 24 after the break, above the threshold, so
// no burst can blur the result. The last two cases sit on either side of it: 21 - 1 = 20 bursts,
// 22 - 1 = 21 does not.
INSTANTIATE_TEST_SUITE_P(
    Radius, DestroyedPropsBreakTest,
    ::testing::Values(BreakCase{"radius reaching no other piece breaks only the hit one", 25, 0.5f, 3, {3}},
                      BreakCase{"a piece exactly at the radius breaks with the hit one", 25, 1.0f, 5, {4, 5, 6}},
                      BreakCase{"a wide radius breaks in list order", 25, 2.0f, 0, {0, 1, 2}},
                      BreakCase{"21 listed and one broken leaves 20 which burst", 21, 0.5f, 7, HitThenRest(7, 21)},
                      BreakCase{"22 listed and one broken leaves 21 which stay", 22, 0.5f, 7, {7}}),
    ::railwarden::testing::NameCasesBy([](const BreakCase& c) { return std::string(c.name); }));

TEST_F(DestroyedPropsTest, BurstEmptiesTheListSoALaterBreakPushesNothingAgain) {
  DestroyedProps& props = MakeProp(21, 0.5f);
  // One break out of 21 leaves 20, so the whole prop flies off at once.
  props.CollisionDecal(*pieces[0]);
  ASSERT_EQ(deaths.size(), 21u);
  EXPECT_TRUE(props.Decals().empty());

  // A flying piece hit again (as a rail car still touching it would have done) breaks nothing.
  props.CollisionDecal(*pieces[5]);
  // With an empty list a further explosion finds no piece to push, so no death is reported twice.
  props.Explosion();
  EXPECT_EQ(deaths.size(), 21u) << "every piece flew off once";
}

TEST_F(DestroyedPropsTest, DestroyedPieceIsDroppedAndNoLongerCountsTowardsTheBurst) {
  DestroyedProps& props = MakeProp(22, 0.5f);
  // Destruction is carried out by the frame step, so the step has to come before the checks.
  engine::Destroy(pieces[21]->gameObject());
  Step();
  ASSERT_EQ(props.Decals().size(), 22u) << "still listed until a break walks the list";

  // 21 pieces exist; breaking one leaves 20, so the rest bursts without touching the gone one.
  props.CollisionDecal(*pieces[3]);
  // 22 listed, less the destroyed one and the hit one, makes 20. If the destroyed piece still
  // counted, 21 would be left and only one death would be reported.
  EXPECT_EQ(deaths.size(), 21u);
  EXPECT_TRUE(props.Decals().empty());
}

// One contact to try: whether the toucher carries a rail car, and whether the piece has already
// broken off.
struct ContactCase {
  const char* name;
  bool railCar;
  bool pieceFlying;
  bool breaks;
};

class DestroyedPropsContactTest : public DestroyedPropsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(DestroyedPropsContactTest, OnlyARailCarOnAnAttachedPieceBreaksTheProp) {
  const ContactCase& c = GetParam();
  // With 30 pieces even the first break leaves 27, so neither case comes near the burst.
  DestroyedProps& props = MakeProp(30, 1.0f);
  if (c.pieceFlying) {
    // Sends 10, 11 and 12 off beforehand, so that the contact below meets a piece that is no
    // longer listed.
    props.CollisionDecal(*pieces[11]);
    // On its way past the listed pieces 19 to 21 when the car touches it.
    pieces[11]->transform().SetLocalPosition({20.0f, 0.0f, 0.0f});
  }
  // Forgets the deaths from the preparation, so that only those caused by the contact are counted.
  deaths.clear();
  const size_t listed = props.Decals().size();

  pieces[11]->OnTriggerEnter(Toucher(c.railCar));

  if (c.breaks) {
    // The car touches piece 11 and radius 1 adds its two neighbours, as with a direct hit on the
    // prop.
    EXPECT_EQ(deaths, Pieces({10, 11, 12}));
  } else {
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(props.Decals().size(), listed);
  }
}

INSTANTIATE_TEST_SUITE_P(Contacts, DestroyedPropsContactTest,
                         ::testing::Values(ContactCase{"rail car on an attached piece", true, false, true},
                                           ContactCase{"rail car on a flying piece", true, true, false},
                                           ContactCase{"other object on an attached piece", false, false, false}),
                         ::railwarden::testing::NameCasesBy([](const ContactCase& c) { return std::string(c.name); }));

TEST_F(DestroyedPropsTest, BulletBreaksAnAttachedPieceAndIsUsedUpByAFlyingOne) {
  int collisions = 0;
  EventManager::OnCollisionBullet.Add([&](Bullet&) { ++collisions; });
  DestroyedProps& props = MakeProp(30, 0.5f);
  // Fires a new bullet for each shot, since a used one is inactive, and hits the piece without any
  // physics. The result is whether the bullet is still active; false means it was used up.
  const auto shoot = [](DestroyedPropsDecal& piece) {
    Bullet& bullet = engine::GameObject::Create("Bullet").AddComponent<Bullet>();
    bullet.Shot({0, 0, 1});
    bullet.Hit(piece);
    return bullet.gameObject().ActiveSelf();
  };

  EXPECT_FALSE(shoot(*pieces[4]));
  EXPECT_EQ(deaths, Pieces({4}));
  EXPECT_EQ(collisions, 1);

  // The second shot at the same piece raises neither a death nor a collision event, so both counts
  // keep their values from the first.
  EXPECT_FALSE(shoot(*pieces[4])) << "a flying piece still uses the bullet up";
  EXPECT_EQ(deaths, Pieces({4}));
  EXPECT_EQ(collisions, 1);
  EXPECT_EQ(props.Decals().size(), 29u);
}

TEST_F(DestroyedPropsTest, FlyingPieceIsPushedAtMostItsForceAndDestroyedTenSecondsLater) {
  MakeProp(25, 0.5f);
  DestroyedPropsDecal& piece = *pieces[2];
  piece.SetForceExplosion(5.0f);
  engine::Rigidbody& body = *piece.Body();
  // Set before the explosion, because an impulse changes speed by force divided by mass: 5 / 2 =
  // 2.5 at most.
  body.SetMass(2.0f);
  // The plain reference dangles once the piece is destroyed; this one turns false instead, so it
  // is what the end of the test checks.
  engine::Ref<DestroyedPropsDecal> ref(piece);
  piece.Explosion();
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_FALSE(piece.HaveLife());
  // The push shows in the body's velocity only after a physics step.
  Step();
  const float speed = glm::length(body.Velocity());
  EXPECT_GT(speed, 0.0f);
  EXPECT_LE(speed, 5.0f / 2.0f + 1e-4f) << "impulse of at most the force, on a body of mass 2";

  Step(480);  // 9.7 s after the break
  EXPECT_TRUE(ref);
  // 25 more steps add 0.5 s, which takes the total just past 10 s.
  Step(25);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyedPropsTest, EnabledPieceFindsItsPartsAndGivesItsColliderTheMesh) {
  engine::GameObject& root = engine::GameObject::Create("Prop");
  auto& props = root.AddComponent<DestroyedProps>();
  const auto box = engine::Primitives::Get(engine::PrimitiveType::Box);
  const auto sphere = engine::Primitives::Get(engine::PrimitiveType::Sphere);
  const auto make = [&](const std::shared_ptr<engine::Mesh>& own) -> DestroyedPropsDecal& {
    engine::GameObject& go = engine::GameObject::Create("Piece");
    // The piece is enabled only after its parent, mesh, collider and body are in place, because
    // its look-ups run at that moment.
    go.SetActive(false);
    go.transform().SetParent(&root.transform(), false);
    go.AddComponent<engine::MeshFilter>().SetSharedMesh(box);
    go.AddComponent<engine::MeshCollider>().SetSharedMesh(own);
    go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    auto& piece = go.AddComponent<DestroyedPropsDecal>();
    piece.SetHaveTarget(true);
    go.SetActive(true);
    return piece;
  };

  // This collider has no mesh, so it must take the box from the mesh filter. The second piece
  // brings its own sphere and must keep it.
  DestroyedPropsDecal& bare = make(nullptr);
  EXPECT_EQ(bare.Props(), &props);
  ASSERT_NE(bare.Collider(), nullptr);
  EXPECT_EQ(bare.Collider()->SharedMesh(), box);
  EXPECT_TRUE(bare.HaveLife());
  EXPECT_TRUE(bare.HaveTarget()) << "always, held or not";

  DestroyedPropsDecal& meshed = make(sphere);
  EXPECT_EQ(meshed.Collider()->SharedMesh(), sphere) << "a collider's own mesh is kept";
}

TEST_F(DestroyedPropsTest, PiecesNeverRegisterAsLiveTargets) {
  GameEvent::OnSpawnTarget.Add([&](ITarget& t) { spawned.push_back(&t); });
  GameEvent::OnDispawnTarget.Add([&](ITarget& t) { dispawned.push_back(&t); });
  MakeProp(3, 0.5f);
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(GameEvent::Targets().empty());

  // Disabling a piece announces a withdrawal although it was never announced as spawned, so the
  // target list has to cope with removing something it does not hold.
  pieces[1]->gameObject().SetActive(false);
  EXPECT_EQ(dispawned, Pieces({1}));
  EXPECT_TRUE(GameEvent::Targets().empty());
}

// Uses the turret fixture instead of the prop fixture, because the question here is what the
// turret manager picks.
class DestroyedPropsTurretTest : public testing::TurretWorld {};

TEST_F(DestroyedPropsTurretTest, TurretNeverChoosesAPieceInRangeAndAngle) {
  Turret& turret = MakeTurret();
  engine::GameObject& root = engine::GameObject::Create("Prop");
  root.AddComponent<DestroyedProps>();
  engine::GameObject& go = engine::GameObject::Create("Piece");
  go.transform().SetParent(&root.transform(), false);
  // Straight ahead and nearer than the zombie added later at z 6. The turret takes that zombie, so
  // this direction is one it covers and distance is not what rules the piece out.
  go.transform().SetPosition({0.0f, 0.0f, 3.0f});
  go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& piece = go.AddComponent<DestroyedPropsDecal>();
  // Enabling the piece did not announce it, so the manager has no target at all yet.
  EXPECT_EQ(manager->GetTarget(turret), nullptr);

  // Even handed to the manager the way a zombie announces itself, a piece reads as held.
  GameEvent::SpawnTarget(piece);
  EXPECT_EQ(manager->GetTarget(turret), nullptr);
  testing::FakeTarget& zombie = AddTarget({0.0f, 0.0f, 6.0f});
  EXPECT_EQ(manager->GetTarget(turret), &zombie);
}

}  // namespace
}  // namespace game
