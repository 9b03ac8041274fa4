// Tests of bullets: the life spent twice per frame, hits on living and dead targets, contacts
// with objects that are not targets, one hit per bullet, and real physics contacts reaching
// the hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/Bullet.h"
#include "game/combat/ITarget.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GlobalUpdate.h"
#include "game/flow/MonoCache.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// A target that records the hits it takes.
class FakeTarget : public engine::Behaviour, public ITarget {
 public:
  // Read by the bullet through HaveLife. It is set by the test alone and does not change when the
  // target is hit.
  bool alive = true;
  int damage = 0;
  engine::Event<ITarget&>& OnDead() override { return _onDead; }
  glm::vec3 WorldTransform() const override { return transform().Position(); }
  bool HaveLife() const override { return alive; }
  bool HaveTarget() const override { return false; }
  void SetHaveTarget(bool) override {}
  void SetTarget(bool) override {}
  int Priority() const override { return 1; }
  // Counts calls and leaves the target alive, so a second hit by the same bullet would show up as
  // 2.
  void Damage(Bullet&) override { ++damage; }

 private:
  engine::Event<ITarget&> _onDead;
};

// Stands in for the movement jobs: takes the smoothed frame time from every bullet they know
// of, learning about bullets through the hub as the jobs do.
class FakeJobs : public MonoCache {
 public:
  // Not owned. A bullet enters on its spawn event and leaves on its destroy event, which keeps the
  // loop in GlobalUpdate off bullets that are gone.
  std::vector<Bullet*> bullets;

 protected:
  // The base hook is called too, since this override would otherwise replace it. The subscriptions
  // made here must mirror the removals in OnDisable.
  void OnEnable() override {
    MonoCache::OnEnable();
    EventManager::OnSpawnBullet.Add(*this, &FakeJobs::Spawn);
    EventManager::OnDestroyBullet.Add(*this, &FakeJobs::Despawn);
  }
  void OnDisable() override {
    MonoCache::OnDisable();
    EventManager::OnSpawnBullet.Remove(*this, &FakeJobs::Spawn);
    EventManager::OnDestroyBullet.Remove(*this, &FakeJobs::Despawn);
  }
  // Takes one frame time per bullet, on top of the one the bullet takes itself. The loop writes
  // timeLife and raises no event, so the list cannot change while it is walked.
  void GlobalUpdate() override {
    for (Bullet* bullet : bullets) bullet->timeLife -= engine::Time::SmoothDeltaTime();
  }

 private:
  void Spawn(Bullet& bullet) { bullets.push_back(&bullet); }
  // Erasing by value does nothing for a bullet that is not in the list, so one spawned before this
  // object was enabled does no harm.
  void Despawn(Bullet& bullet) { std::erase(bullets, &bullet); }
};

class BulletTest : public engine::testing::TestWorld {
 protected:
  // Runs at 0.02 s per step, which the frame counts below rely on. The static events are reset
  // first and the counter added afterwards, so listeners of an earlier test are gone and this one
  // stays.
  BulletTest() : engine::testing::TestWorld(0.02f) {
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
    EventManager::OnCollisionBullet.Add([this](Bullet&) { ++collisions; });
  }
  // The world goes first, because disable hooks of its objects still use the static events, as
  // FakeJobs does when it unsubscribes. The resets then drop the listeners that captured this
  // fixture or locals of the test.
  ~BulletTest() override {
    world.reset();
    GameEvent::ResetForTests();
    EventManager::ResetForTests();
  }

  // A bullet built the way the template builds one: a trigger sphere with a kinematic body.
  Bullet& MakeBullet(glm::vec3 position, Bullet::TypeBullet type = Bullet::TypeBullet::DefaultBullet) {
    engine::GameObject& go = engine::GameObject::Create("Bullet");
    // Inactive until collider, body and type are in place, so the enable hooks see a complete
    // bullet.
    go.SetActive(false);
    go.transform().SetPosition(position);
    auto& trigger = go.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(0.4f);
    trigger.SetIsTrigger(true);
    go.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    Bullet& bullet = go.AddComponent<Bullet>();
    bullet.SetCurrentType(type);
    go.SetActive(true);
    // Fired after activation, so a new bullet starts with 3 s of life and the direction +Z. The
    // direction alone moves nothing in these tests.
    bullet.Shot({0, 0, 1});
    return bullet;
  }
  FakeTarget& MakeTarget(glm::vec3 position, bool alive = true) {
    engine::GameObject& go = engine::GameObject::Create("Target");
    go.transform().SetPosition(position);
    go.AddComponent<engine::BoxCollider>();
    FakeTarget& target = go.AddComponent<FakeTarget>();
    target.alive = alive;
    return target;
  }

  int collisions = 0;
};

TEST_F(BulletTest, ShotGivesThreeSecondsAndKeepsTheDirectionAsGiven) {
  Bullet& bullet = MakeBullet({0, 0, 0});
  // A second shot replaces the direction given by MakeBullet. The length of 2.5 shows that the
  // vector is not normalised.
  bullet.Shot({0, 0, 2.5f});
  EXPECT_FLOAT_EQ(bullet.timeLife, 3.0f);
  EXPECT_EQ(bullet.DirectionMove(), glm::vec3(0, 0, 2.5f));
}

TEST_F(BulletTest, UnspentBulletDisappearsInTheFrameItsTwiceLoweredLifeRunsOut) {
  engine::GameObject::Create("Jobs").AddComponent<FakeJobs>();
  // Runs the shared per-frame update of both the bullet and FakeJobs. Without it no life would be
  // taken.
  engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>();
  std::vector<Bullet*> despawned;
  EventManager::OnDestroyBullet.Add([&](Bullet& b) { despawned.push_back(&b); });
  Bullet& bullet = MakeBullet({0, 100, 0});

  int frames = 0;
  // The limit of 400 frames ends the loop if the life never runs out, so the test fails at the
  // checks below instead of hanging.
  while (bullet.gameObject().ActiveSelf() && frames < 400) {
    Step();
    ++frames;
    // Never alive with no life left, never gone while some remains.
    EXPECT_EQ(bullet.gameObject().ActiveSelf(), bullet.timeLife > 0) << "frame " << frames;
  }
  // 3 s of life, 2 × 0.02 s per frame: about 75 frames, i.e. 1.5 s.
  EXPECT_NEAR(frames, 75, 1);
  // Comparing whole lists also rules out a second destroy event for the same bullet.
  EXPECT_EQ(despawned, std::vector<Bullet*>{&bullet});
}

TEST_F(BulletTest, WithoutTheJobsTheBulletLastsItsFullLife) {
  engine::GameObject::Create("Driver").AddComponent<GlobalUpdate>();
  Bullet& bullet = MakeBullet({0, 100, 0});
  // After 140 frames 2.8 s of the 3 s are gone; after 20 more it is 3.2 s. The margin of 0.2 s on
  // both sides keeps rounding out of the result.
  Step(140);
  EXPECT_TRUE(bullet.gameObject().ActiveSelf());
  Step(20);
  EXPECT_FALSE(bullet.gameObject().ActiveSelf());
}

// One direct hit: the kind of bullet, the state of the target, and how often the target is damaged
// and the collision event raised.
struct HitCase {
  const char* name;
  Bullet::TypeBullet type;
  bool targetAlive;
  int damage;
  int collisions;
};

class BulletHitTest : public BulletTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BulletHitTest, HitDamagesOnlyLivingTargetsAndAlwaysUsesTheBulletUp) {
  const HitCase& c = GetParam();
  // Bullet and target are 10 units apart and no step runs, so physics adds no contact and the
  // single call to Hit explains all the counts.
  Bullet& bullet = MakeBullet({0, 100, 0}, c.type);
  FakeTarget& target = MakeTarget({10, 100, 0}, c.targetAlive);
  // Notes the order of the two events. The first listener also looks at the bullet at that moment
  // and writes "?" if it has already been switched off.
  std::vector<std::string> order;
  EventManager::OnCollisionBullet.Add(
      [&](Bullet&) { order.push_back(bullet.gameObject().ActiveSelf() ? "hit" : "?"); });
  EventManager::OnDestroyBullet.Add([&](Bullet&) { order.push_back("destroy"); });

  bullet.Hit(target);

  EXPECT_EQ(target.damage, c.damage);
  EXPECT_EQ(collisions, c.collisions);
  // Holds for a dead target as well: it takes no damage and no collision is announced, yet the
  // bullet is spent.
  EXPECT_FALSE(bullet.gameObject().ActiveSelf());
  // The hit is announced while the bullet still stands where it hit, before it leaves.
  if (c.collisions == 1) {
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "destroy"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletHitTest,
                         ::testing::Values(HitCase{"BulletLiving", Bullet::TypeBullet::DefaultBullet, true, 1, 1},
                                           HitCase{"BulletDead", Bullet::TypeBullet::DefaultBullet, false, 0, 0},
                                           HitCase{"RocketLiving", Bullet::TypeBullet::RocketBullet, true, 1, 1},
                                           HitCase{"RocketDead", Bullet::TypeBullet::RocketBullet, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, ContactWithSomethingThatIsNoTargetLeavesTheBulletFlying) {
  Bullet& bullet = MakeBullet({0, 100, 0});
  engine::GameObject& wall = engine::GameObject::Create("Wall");
  // The wall sits exactly on the bullet, so they overlap from the first step, and three steps give
  // the contact time to be reported.
  wall.transform().SetPosition({0, 100, 0});
  wall.AddComponent<engine::BoxCollider>();
  Step(3);
  EXPECT_TRUE(bullet.gameObject().ActiveSelf());
  EXPECT_EQ(collisions, 0);
}

// The bullet's object is moved the way the jobs move it: by writing its transform.
struct ContactCase {
  const char* name;
  bool targetIsTrigger;
  bool targetHasKinematicBody;
};

class BulletContactTest : public BulletTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(BulletContactTest, BulletMovedOntoATargetHitsIt) {
  const ContactCase& c = GetParam();
  FakeTarget& target = MakeTarget({0, 100, 0});
  target.GetComponent<engine::BoxCollider>()->SetIsTrigger(c.targetIsTrigger);
  if (c.targetHasKinematicBody) target.gameObject().AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  // Starts 5 units away, clear of the target, so that the hit must come from the later move and
  // not from an overlap at creation. The assert after two steps confirms this.
  Bullet& bullet = MakeBullet({0, 100, -5});
  Step(2);
  ASSERT_TRUE(bullet.gameObject().ActiveSelf());
  // The trigger radius is 0.4 and the distance to the target's centre 0.2, so the sphere covers
  // that centre and overlaps the box whatever its size.
  bullet.transform().SetPosition({0, 100, -0.2f});
  Step(2);
  // Two steps pass after the move, so a bullet that went on hitting while it overlaps would show
  // more than 1 here.
  EXPECT_EQ(target.damage, 1);
  EXPECT_EQ(collisions, 1);
  EXPECT_FALSE(bullet.gameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Bullet, BulletContactTest,
                         ::testing::Values(ContactCase{"StaticBox", false, false},
                                           ContactCase{"StaticTrigger", true, false},
                                           ContactCase{"KinematicTrigger", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, TwoTargetsTouchedInOneStepGetOneHitBetweenThem) {
  FakeTarget& first = MakeTarget({0, 100, 0});
  FakeTarget& second = MakeTarget({0.3f, 100, 0});
  // Halfway between targets 0.3 apart, so 0.15 from both centres and well within the radius of
  // 0.4. Both contacts come up in the same step.
  Bullet& bullet = MakeBullet({0.15f, 100, 0});
  Step(2);
  // The sum is checked because the order in which physics reports the two contacts is not part of
  // the rule. Whichever comes first uses the bullet up.
  EXPECT_EQ(first.damage + second.damage, 1);
  EXPECT_EQ(collisions, 1);
  EXPECT_FALSE(bullet.gameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
