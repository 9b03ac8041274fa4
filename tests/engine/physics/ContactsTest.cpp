// Contact tracking and delivery: triggers moved by transform writes, collision enter/exit,
// delivery to the rigidbody's object, delivery rules when hooks deactivate objects, and
// pairs dropped without exit when a collider leaves.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Adds nothing to PhysicsTest; it gives the single-scenario tests here a suite name of their own,
// apart from the parameterized suites.
class ContactsTest : public PhysicsTest {};

struct SweepCase {
  const char* name;
  bool triggerHasBody;   // the moving trigger carries a kinematic rigidbody
  bool targetKinematic;  // the zombie box carries a kinematic rigidbody (else it is static)
  // True in each row where at least one side has a rigidbody; two colliders without one never form
  // a pair, even when they overlap.
  bool expectContacts;
};

class TriggerSweepTest : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// A bullet-like trigger moved each frame by writing its transform (as the movement jobs do)
// sweeps through a zombie-sized box.
TEST_P(TriggerSweepTest, MovedTriggerEntersStaysAndExitsOnce) {
  const SweepCase& c = GetParam();
  GameObject& bullet = MakeBox("Bullet", {-2, 1, 0}, {0.2f, 0.2f, 0.2f}, true);
  if (c.triggerHasBody) bullet.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& bulletLog = bullet.AddComponent<ContactLog>();
  GameObject& zombie = MakeBox("Zombie", {0, 1, 0}, {0.6f, 1.8f, 0.6f});
  if (c.targetKinematic) zombie.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& zombieLog = zombie.AddComponent<ContactLog>();

  // The bullet goes from x -2 to about 2 in steps of 0.1. Half widths of 0.1 and 0.3 make it
  // overlap the zombie while |x| is below 0.4, about seven frames, so one enter, several stays and
  // one exit all fit in the run. A larger step or a thinner target could leave fewer than the
  // three stays asked for below.
  for (int frame = 0; frame < 40; ++frame) {
    bullet.transform().SetPosition(bullet.transform().Position() + glm::vec3(0.1f, 0, 0));
    Step();
  }

  if (!c.expectContacts) {
    EXPECT_TRUE(bulletLog.events.empty());
    EXPECT_TRUE(zombieLog.events.empty());
    return;
  }
  for (auto* log : {&bulletLog, &zombieLog}) {
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    EXPECT_GE(log->Count("TriggerStay"), 3);
    EXPECT_EQ(log->Count("Collision"), 0);
    // An ASSERT rather than an EXPECT, because front() and back() on an empty vector are
    // undefined; it also ends the test before the two front() checks after the loop.
    ASSERT_FALSE(log->events.empty());
    // rfind with position 0 can match only at the start, so 0 means the event begins with this
    // text; the other object's name follows after the colon.
    EXPECT_EQ(log->events.front().rfind("TriggerEnter", 0), 0u);
    EXPECT_EQ(log->events.back().rfind("TriggerExit", 0), 0u);
  }
  EXPECT_EQ(bulletLog.events.front(), "TriggerEnter:Zombie");
  EXPECT_EQ(zombieLog.events.front(), "TriggerEnter:Bullet");
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerSweepTest,
                         ::testing::Values(SweepCase{"KinematicTriggerStaticTarget", true, false, true},
                                           SweepCase{"KinematicTriggerKinematicTarget", true, true, true},
                                           SweepCase{"PlainTriggerKinematicTarget", false, true, true},
                                           SweepCase{"NoRigidbodyOnEitherSide", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, FallingSphereRestsOnBoxWithOneCollisionEnter) {
  GameObject& ground = MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  auto& groundLog = ground.AddComponent<ContactLog>();
  GameObject& ball = MakeSphere("Ball", {0, 3, 0}, 0.5f);
  auto& body = ball.AddComponent<Rigidbody>();
  auto& ballLog = ball.AddComponent<ContactLog>();

  // At 0.02 s a step this is 3 s, ample for the 2 m fall and for the ball to settle.
  Step(150);

  // The ground's top is at 0.5 and the radius is 0.5, so the centre rests at 1.0.
  EXPECT_NEAR(ball.transform().Position().y, 1.0f, 0.03f);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
  // Comparing the whole list also rejects a second enter or an exit, as a bounce or a jittering
  // contact would give.
  EXPECT_EQ(ballLog.events, std::vector<std::string>{"CollisionEnter:Ground"});
  EXPECT_EQ(groundLog.events, std::vector<std::string>{"CollisionEnter:Ball"});
  // Each side sees the other's body and a normal pointing towards itself.
  ASSERT_EQ(ballLog.lastEnter.size(), 1u);
  // The ground has no rigidbody, so the ball is told of a null body, while the ground receives the
  // ball's.
  EXPECT_EQ(ballLog.lastEnter[0].first, nullptr);
  EXPECT_GT(ballLog.lastEnter[0].second.y, 0.9f);
  EXPECT_EQ(groundLog.lastEnter[0].first, &body);
  EXPECT_LT(groundLog.lastEnter[0].second.y, -0.9f);
}

TEST_F(ContactsTest, CollisionExitWhenBodiesPartAndDeliveryToParentBodyObject) {
  MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  GameObject& root = GameObject::Create("Crate");
  root.transform().SetPosition({0, 1.05f, 0});
  auto& body = root.AddComponent<Rigidbody>();
  auto& rootLog = root.AddComponent<ContactLog>();
  GameObject& part = MakeBox("CratePart", {0, 1.05f, 0}, {1, 1, 1});
  // The part was placed in world space at the root's position, so its underside is at 0.55, just
  // 0.05 above the ground, and the crate lands well within the 20 steps.
  part.transform().SetParent(&root.transform());
  auto& partLog = part.AddComponent<ContactLog>();

  Step(20);
  // The counts below are of exits after this contact, so the test stops here if the crate never
  // landed.
  ASSERT_EQ(partLog.Count("CollisionEnter"), 1);
  EXPECT_EQ(rootLog.Count("CollisionEnter"), 1) << "the rigidbody's object hears its child collider's contacts";

  // With gravity off the crate keeps rising, about 1.6 m in 10 steps, so it can't fall back and
  // touch the ground again.
  body.SetVelocity({0, 8, 0});
  body.SetUseGravity(false);
  Step(10);
  EXPECT_EQ(partLog.Count("CollisionExit"), 1);
  EXPECT_EQ(rootLog.Count("CollisionExit"), 1);
}

// Deactivates an object from inside a contact hook.
class Deactivator : public Component {
 public:
  // May be empty or refer to an object that is gone; the hook then does nothing.
  Ref<GameObject> target;
  void OnTriggerEnter(Collider&) override {
    if (auto* go = target.Get()) go->SetActive(false);
  }
};

struct DispatchCase {
  const char* name;
  bool deactivateOwnObject;  // else the other side's object
};

class DispatchTest : public PhysicsTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, NoDeliveryToObjectDeactivatedEarlierInTheSameDispatch) {
  // The sensor is created first, so its side of the pair is delivered first.
  GameObject& sensor = MakeBox("Sensor", {0, 0, 0}, {1, 1, 1}, true);
  sensor.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& deactivator = sensor.AddComponent<Deactivator>();
  // Added after the Deactivator, so its hook comes later in the same delivery and shows whether
  // the sensor's remaining components are still called.
  auto& sensorLate = sensor.AddComponent<ContactLog>();
  // Overlaps the sensor from the start (centres 0.2 apart, boxes 1 wide), so the enter is due in
  // the very first step.
  GameObject& other = MakeBox("Other", {0.2f, 0, 0}, {1, 1, 1});
  auto& otherLog = other.AddComponent<ContactLog>();
  // Set before the first step, since the only enter is delivered there.
  deactivator.target = Ref<GameObject>(GetParam().deactivateOwnObject ? &sensor : &other);

  Step();

  if (GetParam().deactivateOwnObject) {
    EXPECT_TRUE(sensorLate.events.empty()) << "later components of the deactivated object are skipped";
    // Deactivating the sensor silences only its own remaining hooks; the other side is still
    // active and still hears of the enter.
    EXPECT_EQ(otherLog.events, std::vector<std::string>{"TriggerEnter:Sensor"});
  } else {
    EXPECT_EQ(sensorLate.events, std::vector<std::string>{"TriggerEnter:Other"});
    EXPECT_TRUE(otherLog.events.empty()) << "the deactivated side gets nothing";
  }
  // Deactivation drops the pair: no exit now, and nothing more while it stays inactive.
  Step(3);
  EXPECT_EQ(sensorLate.Count("TriggerExit") + otherLog.Count("TriggerExit"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DispatchTest,
                         ::testing::Values(DispatchCase{"OtherSide", false}, DispatchCase{"OwnObject", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, DisabledColliderDropsPairWithoutExitAndReentersWhenEnabled) {
  GameObject& zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& mover = MakeBox("Mover", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  mover.AddComponent<Rigidbody>().SetIsKinematic(true);
  Step(2);
  ASSERT_EQ(zoneLog.Count("TriggerEnter"), 1);

  mover.GetComponent<BoxCollider>()->SetEnabled(false);
  Step(2);
  EXPECT_EQ(zoneLog.Count("TriggerExit"), 0);
  // Read after two steps with the collider off, so the comparison covers only steps in which the
  // pair is already gone.
  const int stays = zoneLog.Count("TriggerStay");
  Step(2);
  EXPECT_EQ(zoneLog.Count("TriggerStay"), stays) << "a disabled collider touches nothing";

  mover.GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  // The dropped pair was forgotten, so the overlap counts as new although the mover never moved:
  // one enter from the start plus this one.
  EXPECT_EQ(zoneLog.Count("TriggerEnter"), 2);

  Destroy(mover);
  Step(2);
  EXPECT_EQ(zoneLog.Count("TriggerExit"), 0);
  // Only the zone is left at the centre; a second hit would mean the destroyed mover's collider is
  // still in the physics world.
  EXPECT_TRUE(Physics::OverlapSphere({.center = {0, 0, 0}, .radius = 0.1f}).size() == 1u);
}

// The game finds its target interface on the other collider's object.
class ITarget {
 public:
  virtual ~ITarget() = default;
  virtual void Damage(int amount) = 0;
};

// ITarget is not a Component, so the lookup in Shooter has to find this object through its second
// base.
class Target : public Component, public ITarget {
 public:
  void Damage(int amount) override { damage += amount; }
  int damage = 0;
};

class Shooter : public Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    if (auto* target = other.GetComponent<ITarget>())
      target->Damage(1);
    else
      ++misses;
  }
  // Counts enters from objects without an ITarget, so a failed lookup shows up as a number instead
  // of passing unnoticed.
  int misses = 0;
};

TEST_F(ContactsTest, OtherColliderExposesInterfaceComponents) {
  GameObject& bullet = MakeBox("Bullet", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
  bullet.AddComponent<Rigidbody>().SetIsKinematic(true);
  auto& shooter = bullet.AddComponent<Shooter>();
  auto& target = MakeBox("Zombie", {0.3f, 0, 0}, {0.6f, 0.6f, 0.6f}).AddComponent<Target>();
  // Along x the bullet covers -0.1 to 0.1, the zombie 0 to 0.6 and the wall -0.35 to -0.05. The
  // bullet meets both in one step, one with the interface and one without.
  MakeBox("Wall", {-0.2f, 0, 0}, {0.3f, 0.6f, 0.6f});
  Step();
  EXPECT_EQ(target.damage, 1);
  EXPECT_EQ(shooter.misses, 1);
}

TEST_F(ContactsTest, ExceptionInHookIsLoggedAndOthersStillReceive) {
  class Thrower : public Component {
   public:
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("hook failed"); }
  };
  GameObject& zone = MakeBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone.AddComponent<Rigidbody>().SetIsKinematic(true);
  // Must come before the ContactLog: the throw then happens first, and the log's event proves that
  // delivery went on past it.
  zone.AddComponent<Thrower>();
  auto& log = zone.AddComponent<ContactLog>();
  MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
  // Has to exist before the step, because the exception is logged while the step delivers the
  // contacts.
  ScopedLogCapture capture;
  Step();
  EXPECT_EQ(log.events, std::vector<std::string>{"TriggerEnter:Crate"});
  EXPECT_TRUE(capture->Contains(LogLevel::Exception, "hook failed"));
}

}  // namespace
}  // namespace engine::testing
