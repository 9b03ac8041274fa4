// Kinematic velocity: a kinematic body's velocity is that of its move in the last step, whenever
// it is read (after steps nobody read it in, after a query moved it), a switch to dynamic starts
// from rest whatever the last move was, and the solver uses the velocity for the bodies it
// carries or holds by a joint. Main thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class KinematicVelocityTest : public PhysicsTest {};

struct LateReadCase {
  const char* name;
  // Moves the lift (settled at the origin) through some steps, reading nothing; `step` steps once.
  std::function<void(Transform& lift, const std::function<void()>& step)> run;
  glm::vec3 expected;  // its velocity read afterwards
};

const LateReadCase kLateReads[] = {
    {"TwoMovesThenTheLastCounts",
     [](Transform& lift, const std::function<void()>& step) {
       lift.SetPosition({0, 0.2f, 0});
       step();
       lift.SetPosition({0, 0.3f, 0});
       step();
     },
     {0, 5, 0}},
    {"MoveThenStandStill",
     [](Transform& lift, const std::function<void()>& step) {
       lift.SetPosition({0.4f, 0, 0});
       step();
       step();
     },
     {0, 0, 0}},
    {"MoveThenManyStepsStill",
     [](Transform& lift, const std::function<void()>& step) {
       lift.SetPosition({0.4f, 0, 0});
       for (int i = 0; i < 20; ++i) step();
     },
     {0, 0, 0}},
    {"MoveThenAQueryBringsItToANewPlace",
     [](Transform& lift, const std::function<void()>& step) {
       lift.SetPosition({0, 0, 0.1f});
       step();
       // The query hands Bullet the new pose; the velocity is still that of the step's move.
       lift.SetPosition({0, 0, 3});
       EXPECT_TRUE(Physics::CheckSphere({.center = {0, 0, 3}, .radius = 0.1f}));
     },
     {0, 0, 5}},
};

class KinematicLateReadTest : public KinematicVelocityTest, public ::testing::WithParamInterface<LateReadCase> {};

TEST_P(KinematicLateReadTest, VelocityIsThatOfTheLastStepsMove) {
  GameObject& lift = MakeBox("Lift", {0, 0, 0}, {1, 1, 1});
  auto& body = lift.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  Step(3);
  GetParam().run(lift.transform(), [this] { Step(); });
  EXPECT_LT(glm::length(body.Velocity() - GetParam().expected), 1e-3f)
      << body.Velocity().x << " " << body.Velocity().y << " " << body.Velocity().z;
  EXPECT_LT(glm::length(body.AngularVelocity()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, KinematicLateReadTest, ::testing::ValuesIn(kLateReads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinematicVelocityTest, SwitchedToDynamicAfterAnUnreadMoveStartsFromRest) {
  GameObject& lift = MakeBox("Lift", {0, 0, 0}, {1, 1, 1});
  auto& body = lift.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  Step(3);
  lift.transform().SetPosition({0, 0.2f, 0});
  Step();
  body.SetIsKinematic(false);
  EXPECT_EQ(body.Velocity(), glm::vec3(0));
  Step(5);
  EXPECT_EQ(body.Velocity(), glm::vec3(0));
  EXPECT_NEAR(lift.transform().Position().y, 0.2f, 1e-5f);
}

// A bone hanging by a joint from a kinematic bone that walks sideways: the joint holds only when
// the solver knows how fast the kinematic bone goes; nobody reads that velocity.
TEST_F(KinematicVelocityTest, JointFollowsAMovingKinematicBody) {
  GameObject& upper = MakeBox("Upper", {0, 5, 0}, {0.3f, 1, 0.3f});
  upper.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& lower = MakeBox("Lower", {0, 4, 0}, {0.3f, 1, 0.3f});
  lower.AddComponent<Rigidbody>().SetUseGravity(false);
  auto& joint = lower.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
  joint.SetAnchor({0, 0.5f, 0});
  Step(5);
  constexpr float kSpeed = 3.0f;  // metres per second
  float worstGap = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    upper.transform().SetPosition({kSpeed * 0.02f * static_cast<float>(frame), 5, 0});
    Step();
    worstGap = std::max(worstGap, glm::length(lower.transform().TransformPoint(joint.Anchor()) -
                                              upper.transform().TransformPoint(joint.ConnectedAnchor())));
  }
  EXPECT_LT(worstGap, 0.12f) << "a solver that took it for still lets the joint lag by about 0.25 m";
}

// A crate on a platform that slides sideways under it: only friction with the platform's own
// velocity carries the crate along.
TEST_F(KinematicVelocityTest, MovingPlatformCarriesWhatRestsOnIt) {
  GameObject& platform = MakeBox("Platform", {0, -0.1f, 0}, {6, 0.2f, 6});
  platform.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate.AddComponent<Rigidbody>();
  Step(50);
  const float start = crate.transform().Position().x;
  constexpr float kSpeed = 1.0f;  // metres per second, 0.02 m a step
  for (int frame = 1; frame <= 50; ++frame) {
    platform.transform().SetPosition({kSpeed * 0.02f * static_cast<float>(frame), -0.1f, 0});
    Step();
  }
  EXPECT_NEAR(crate.transform().Position().x - start, kSpeed * 1.0f, 0.2f) << "carried about a metre";
}

}  // namespace
}  // namespace engine::testing
