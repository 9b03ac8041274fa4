// Rigidbody: force modes, gravity, kinematic bodies ignoring forces, teleports by transform
// writes, and the layer matrix deciding which bodies collide.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Checks how velocity and position come out of fixed 0.02 s steps. Apart from the one on a bad
// layer number, the tests build a sphere or box with a Rigidbody, change the body, its transform,
// gravity or the layer matrix, run a counted number of steps and compare with values worked out by
// hand. Input only takes effect in Step, so the order of writes, steps and reads is part of what
// each test states.
struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 input;
  glm::vec3 expectedVelocity;  // after one 0.02 s step, mass 2, no gravity
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, VelocityAfterOneStep) {
  const ForceCase& c = GetParam();
  GameObject& go = MakeSphere("Ball", {0, 5, 0}, 0.5f);
  auto& body = go.AddComponent<Rigidbody>();
  body.SetMass(2);
  body.SetUseGravity(false);
  body.AddForce(c.input, c.mode);
  EXPECT_EQ(body.Velocity(), glm::vec3(0)) << "forces wait for the step";
  Step();
  const glm::vec3 v = body.Velocity();
  EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
  // The move reached the transform.
  EXPECT_NEAR(go.transform().Position().x, c.expectedVelocity.x * 0.02f, 1e-4f);
  // If the force stayed queued, the Force case would reach 2 here instead of staying at 1.
  Step();
  EXPECT_NEAR(body.Velocity().x, c.expectedVelocity.x, 1e-4f) << "a queued force acts for one step only";
}

// With mass 2, the impulse gives 4 / 2 = 2 and the force 100 * 0.02 / 2 = 1. VelocityChange and
// Acceleration leave the mass out: 4 as given, and 10 * 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, ForceModeTest,
                         ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
                                           ForceCase{"Force", ForceMode::Force, {100, 0, 0}, {1, 0, 0}},
                                           ForceCase{
                                               "Acceleration", ForceMode::Acceleration, {10, 0, 0}, {0.2f, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, GravityAcceleratesAndCanBeChanged) {
  auto& body = MakeSphere("Ball", {0, 50, 0}, 0.5f).AddComponent<Rigidbody>();
  Step(10);
  // Ten steps make 0.2 s, so the speed is about -1.96.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f, 1e-3f);
  Physics::SetGravity({0, 0, 0});
  // With gravity gone the body keeps the speed it had, so the later value is compared with this
  // one and not with zero.
  const float before = body.Velocity().y;
  Step(5);
  EXPECT_NEAR(body.Velocity().y, before, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
  GameObject& go = MakeBox("Lift", {0, 0, 0}, {1, 1, 1});
  auto& body = go.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  body.AddForce({100, 0, 0}, ForceMode::Impulse);
  Step(3);
  EXPECT_EQ(go.transform().Position(), glm::vec3(0));
  // A move of 0.2 within one 0.02 s step is reported as 10 units a second.
  go.transform().SetPosition({0, 0.2f, 0});
  Step();
  EXPECT_EQ(go.transform().Position(), glm::vec3(0, 0.2f, 0));
  EXPECT_NEAR(body.Velocity().y, 10.0f, 1e-3f) << "the velocity of the last transform move";

  // Switching to dynamic lets gravity and impulses act again (the train's loose pieces).
  body.SetIsKinematic(false);
  body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(body.Velocity().z, 3.0f, 1e-4f);
  // A negative value also shows that the 10 from the last kinematic move was not carried over: one
  // step of gravity takes off only about 0.2.
  EXPECT_LT(body.Velocity().y, 0.0f);
}

TEST_F(RigidbodyTest, TransformWriteTeleportsDynamicBody) {
  GameObject& go = MakeSphere("Ball", {0, 0, 0}, 0.5f);
  auto& body = go.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Step();
  go.transform().SetPosition({10, 0, 0});
  Step();
  // The body goes on from the written position: 10 plus one step at speed 1. A dynamic body does
  // not turn the jump into velocity as a kinematic one does, which would give roughly 500 here.
  EXPECT_NEAR(go.transform().Position().x, 10.02f, 1e-4f);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "a teleport keeps the velocity";
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  GameObject& go = MakeSphere("Ball", {0, 0, 0}, 0.5f);
  auto& body = go.AddComponent<Rigidbody>();
  // Gravity stays on, so the frozen Y axis has to hold against it as well as against the upward
  // push below. X is left free to show that the body still moves.
  body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body.AddForce({1, 1, 0}, ForceMode::VelocityChange);
  body.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
  Step(5);
  EXPECT_EQ(go.transform().Position().y, 0.0f);
  EXPECT_GT(go.transform().Position().x, 0.05f);
  EXPECT_EQ(body.AngularVelocity(), glm::vec3(0));
}

// The three flags describe the pair of ground and ball: whether it is ignored, whether the ball
// then leaves its layer, and whether it should come to rest on the ground.
struct LayerCase {
  const char* name;
  bool ignorePair;
  bool moveBallToDefaultLayer;  // change the ball's layer after the matrix was set
  bool expectLanding;
};

class LayerMatrixTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrixTest, MatrixDecidesWhetherBallLands) {
  const LayerCase& c = GetParam();
  GameObject& ground = MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  ground.SetLayer(9);
  GameObject& ball = MakeSphere("Ball", {0, 2, 0}, 0.5f);
  ball.SetLayer(8);
  ball.AddComponent<Rigidbody>();
  auto& log = ball.AddComponent<ContactLog>();
  Physics::IgnoreLayerCollision(9, 8, c.ignorePair);
  // The pair is set as (9, 8) and read as (8, 9), so the matrix has to be symmetric.
  EXPECT_EQ(Physics::GetIgnoreLayerCollision(8, 9), c.ignorePair);
  Step(5);  // the ball starts falling with the matrix as set
  // After five steps the ball has fallen only about 0.06 and is still in the air, so the new layer
  // can take effect before it reaches the ground.
  if (c.moveBallToDefaultLayer) ball.SetLayer(0);
  Step(60);
  if (c.expectLanding) {
    // The ground's top is at 0.5 and the radius is 0.5, so the ball rests at 1. The fall of 1 unit
    // takes about 22 steps, well within the 60.
    EXPECT_NEAR(ball.transform().Position().y, 1.0f, 0.05f);
    EXPECT_EQ(log.Count("CollisionEnter"), 1);
  } else {
    EXPECT_LT(ball.transform().Position().y, -1.0f);
    EXPECT_TRUE(log.events.empty());
  }
}

// In the last row the pair 8 and 9 stays ignored; the ball lands because layer 0 still collides
// with layer 9.
INSTANTIATE_TEST_SUITE_P(Cases, LayerMatrixTest,
                         ::testing::Values(LayerCase{"Colliding", false, false, true},
                                           LayerCase{"Ignored", true, false, false},
                                           LayerCase{"IgnoredThenLayerChanged", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The matrix changed while the bodies are long in the world, neither changing layer: the ball
// resting on the ground drops through it, and lands on the next one once the pair collides again.
TEST_F(RigidbodyTest, LayerMatrixChangeReachesBodiesAlreadyInTheWorld) {
  GameObject& ground = MakeBox("Ground", {0, 0, 0}, {10, 1, 10});
  ground.SetLayer(9);
  MakeBox("Floor", {0, -20, 0}, {10, 1, 10}).SetLayer(9);
  // The ball starts at its resting height, just touching the ground's top at 0.5.
  GameObject& ball = MakeSphere("Ball", {0, 1, 0}, 0.5f);
  ball.SetLayer(8);
  ball.AddComponent<Rigidbody>();
  auto& log = ball.AddComponent<ContactLog>();
  Step(60);
  ASSERT_NEAR(ball.transform().Position().y, 1.0f, 0.05f);
  Physics::IgnoreLayerCollision(9, 8, true);
  Step(40);
  EXPECT_LT(ball.transform().Position().y, -1.5f) << "fell through the ground";
  // The ball must be wholly below the ground before the pair collides again. At y -1.5 its top is
  // at -1, under the ground's underside at -0.5, so no second contact with the ground can enter
  // the log.
  Physics::IgnoreLayerCollision(9, 8, false);
  Step(150);
  EXPECT_NEAR(ball.transform().Position().y, -19.0f, 0.05f) << "landed on the floor";
  // Comparing the whole list fixes the order too, and rules out repeated enters while the ball
  // rests.
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"CollisionEnter:Ground", "CollisionExit:Ground", "CollisionEnter:Floor"}));
}

TEST_F(RigidbodyTest, LayerOutOfRangeNamesTheParameter) {
  try {
    // Layers run from 0 to 31, one per bit of the 32-bit mask. The first argument is valid, so the
    // message has to name the second.
    Physics::IgnoreLayerCollision(3, 32);
    FAIL() << "expected out_of_range";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("layer2"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::testing
