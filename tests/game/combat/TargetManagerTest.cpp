// Tests of the target search: which targets a turret may take (range, attack wedge, life, held
// flag, priority), that it gets the first eligible one in arrival order, and the registry's
// upkeep from the hub's events.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "game/combat/TargetManager.h"
#include "tests/game/combat/TurretFixture.h"

namespace game {
namespace {

using testing::FakeTarget;

class TargetManagerTest : public testing::TurretWorld {};

// A point at `distance` on the ground, `degrees` off the turret's forward (+z), at `height`.
glm::vec3 At(float distance, float degrees, float height = 0.0f) {
  // The angle is measured from +z towards +x, so At(5, 0) is (0, 0, 5) and At(5, 90) is about (5,
  // 0, 0). Height is added on top, which makes the true distance greater than the one given.
  const float r = glm::radians(degrees);
  return {distance * std::sin(r), height, distance * std::cos(r)};
}

// One target and the expected answer: position, life, held flag and priority are inputs, and taken
// says whether the turret should get it.
struct Eligibility {
  const char* name;
  glm::vec3 position;
  bool life;
  bool held;
  int priority;
  bool taken;
};
// GoogleTest finds this overload by its name and prints the case name in failure messages instead
// of the struct's raw bytes.
void PrintTo(const Eligibility& c, std::ostream* os) { *os << c.name; }

class TargetEligibilityTest : public testing::TurretWorld, public ::testing::WithParamInterface<Eligibility> {};

// Range 10 and a wedge of ±45 degrees around the mount's forward direction.
TEST_P(TargetEligibilityTest, TurretTakesTheTargetOnlyWhenEligible) {
  const Eligibility& c = GetParam();
  Turret& turret = MakeTurret();
  FakeTarget& target = AddTarget(c.position, c.priority);
  // Life and the held flag are set after the target has been added, so the cases that depend on
  // them pass only if the search reads their current values.
  target.life = c.life;
  target.held = c.held;

  ITarget* got = manager->GetTarget(turret);

  EXPECT_EQ(got != nullptr, c.taken);
  if (c.taken) {
    EXPECT_EQ(got, &target);
    // The search itself marks the winner; the turret does nothing here to claim it.
    EXPECT_TRUE(target.HaveTarget()) << "the winner is marked as held";
  } else {
    EXPECT_EQ(target.HaveTarget(), c.held) << "a refused target keeps its flag";
  }
}

// Both limits are inclusive: 10 and 45 degrees are taken, 10.01 and 46 degrees are not. The target
// straight above is taken although it is 90 degrees from forward in space, so height does not
// count towards the wedge as it does towards the range. Priority 0 is still eligible and -1 is
// not.
INSTANTIATE_TEST_SUITE_P(Cases, TargetEligibilityTest,
                         ::testing::Values(Eligibility{"AheadInRange", At(5, 0), true, false, 1, true},
                                           Eligibility{"ExactlyAtRange", At(10, 0), true, false, 1, true},
                                           Eligibility{"JustBeyondRange", At(10.01f, 0), true, false, 1, false},
                                           // The range counts height: 8 ahead and 7 up is 10.6 away.
                                           Eligibility{"BeyondRangeByHeight", At(8, 0, 7), true, false, 1, false},
                                           Eligibility{"ExactlyAtWedgeEdge", At(5, 45), true, false, 1, true},
                                           Eligibility{"JustOutsideWedge", At(5, 46), true, false, 1, false},
                                           Eligibility{"Behind", At(5, 180), true, false, 1, false},
                                           Eligibility{"StraightAbove", glm::vec3(0, 5, 0), true, false, 1, true},
                                           Eligibility{"WithoutLife", At(5, 0), false, false, 1, false},
                                           Eligibility{"HeldByAnother", At(5, 0), true, true, 1, false},
                                           Eligibility{"PriorityZero", At(5, 0), true, false, 0, true},
                                           Eligibility{"NegativePriority", At(5, 0), true, false, -1, false}),
                         [](const ::testing::TestParamInfo<Eligibility>& info) {
                           // GoogleTest requires these names to be unique and made of letters,
                           // digits or underscores, so case names contain no spaces.
                           return std::string(info.param.name);
                         });

TEST_F(TargetManagerTest, EmptyListYieldsNone) {
  Turret& turret = MakeTurret();
  EXPECT_EQ(manager->GetTarget(turret), nullptr);
}

TEST_F(TargetManagerTest, FirstEligibleInArrivalOrderWinsNotTheNearest) {
  Turret& turret = MakeTurret();
  // The first arrival is 90 degrees off and is passed over. Of the two eligible ones, the target
  // at 9 arrived before the one at 2, so it wins despite being farther away.
  FakeTarget& outOfWedge = AddTarget(At(2, 90));
  FakeTarget& far = AddTarget(At(9, 0));
  FakeTarget& near = AddTarget(At(2, 0));

  EXPECT_EQ(manager->GetTarget(turret), &far);
  // Neither the skipped target nor the eligible one that lost may be left marked as held, or no
  // turret could take it later.
  EXPECT_FALSE(outOfWedge.HaveTarget());
  EXPECT_FALSE(near.HaveTarget());
}

TEST_F(TargetManagerTest, HeldTargetIsSkippedByOtherTurretsUntilLetGo) {
  Turret& first = MakeTurret();
  // From (1, 0, 0) the target is about 5.1 away and 11 degrees off forward, well within reach.
  // Only the held flag can make this turret's first search fail.
  Turret& second = MakeTurret({1, 0, 0});
  FakeTarget& target = AddTarget(At(5, 0));

  ASSERT_EQ(manager->GetTarget(first), &target);
  EXPECT_EQ(manager->GetTarget(second), nullptr);
  target.SetTarget(false);
  EXPECT_EQ(manager->GetTarget(second), &target);
}

TEST_F(TargetManagerTest, RegistryKeepsEachTargetOnceAndIgnoresUnknownRemovals) {
  FakeTarget& a = AddTarget(At(5, 0));
  FakeTarget& b = AddTarget(At(6, 0));
  // Announcing a target that is already registered must not add it again; a duplicate would make
  // the count 3.
  GameEvent::SpawnTarget(a);
  EXPECT_EQ(manager->CountTarget(), 2);

  // This target is built directly and not added, so its removal names something the registry does
  // not hold and must leave both entries alone.
  FakeTarget stranger(At(1, 0));
  GameEvent::DestroyTarget(stranger);
  EXPECT_EQ(manager->CountTarget(), 2);

  GameEvent::DestroyTarget(a);
  ASSERT_EQ(manager->CountTarget(), 1);
  EXPECT_EQ(manager->Targets().front(), &b);
}

TEST_F(TargetManagerTest, TargetAnnouncedBeforeTheManagerWasEnabledIsNeverReturned) {
  manager->SetEnabled(false);
  // The target stands 5 straight ahead and would be eligible, but it is announced while the
  // manager is disabled. Enabling the manager later does not make up for the missed announcement.
  FakeTarget& early = AddTarget(At(5, 0));
  manager->SetEnabled(true);
  Turret& turret = MakeTurret();

  EXPECT_EQ(manager->GetTarget(turret), nullptr);
  EXPECT_FALSE(early.HaveTarget());
}

TEST_F(TargetManagerTest, SecondManagerDestroysItsOwnObject) {
  engine::GameObject& second = engine::GameObject::Create("SecondManager");
  second.AddComponent<TargetManager>();
  // The Ref turns false once its object is destroyed, so the check does not touch a dead object as
  // a plain reference would.
  const engine::Ref<engine::GameObject> secondRef(&second);
  Step();

  EXPECT_FALSE(secondRef) << "the second manager's object is gone";
  EXPECT_EQ(TargetManager::Instance(), manager) << "the first manager stays the instance";
}

TEST_F(TargetManagerTest, ManagerMadeAfterTheFirstWasDestroyedTakesItsPlace) {
  // The step lets the destruction complete before the next manager is created. Otherwise the new
  // one could still find the first in place and count as a second manager.
  engine::Destroy(manager->gameObject());
  Step();
  auto& next = engine::GameObject::Create("NextManager").AddComponent<TargetManager>();
  EXPECT_EQ(TargetManager::Instance(), &next);
}

}  // namespace
}  // namespace game
