// Sleep: a dynamic body at rest falls asleep on the ground it touches without losing that contact,
// and wakes when the game pushes, moves or speeds it, or when a moving body meets it; a static
// collider that moves into a sleeping body still reports the touch. Main thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Bullet puts a body to sleep after two seconds of rest; this is well past that at 50 steps a
// second.
constexpr int kSleepFrames = 200;
const glm::vec3 kRestPosition{0, 0.5f, 0};

class SleepTest : public PhysicsTest {
 protected:
  // A unit crate resting on a wide static ground whose top is at y = 0, asleep.
  void SetUp() override {
    MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    crate = &MakeBox("Crate", kRestPosition, {1, 1, 1});
    body = &crate->AddComponent<Rigidbody>();
    log = &crate->AddComponent<ContactLog>();
    Step(kSleepFrames);
  }

  [[nodiscard]] float Moved() const { return glm::length(crate->transform().Position() - kRestPosition); }

  GameObject* crate = nullptr;
  Rigidbody* body = nullptr;
  ContactLog* log = nullptr;
};

TEST_F(SleepTest, RestingBodySleepsAndKeepsTouchingTheGround) {
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_LT(Moved(), 0.01f);
  Step(kSleepFrames);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(log->events, std::vector<std::string>{"CollisionEnter:Ground"});
}

struct WakeCase {
  const char* name;
  // Wakes the crate, or sets up what will; returns what to do before each step after that.
  std::function<std::function<void()>(Rigidbody&)> wake;
  // Whether the crate is lifted off the ground, so that it reports leaving it.
  bool lifted;
  // How far from its resting place the crate gets at least.
  float moves;
};

const WakeCase kWakeCases[] = {
    {"VelocityChange",
     [](Rigidbody& b) {
       b.AddForce({0, 5, 0}, ForceMode::VelocityChange);
       return std::function<void()>();
     },
     true, 0.5f},
    {"Velocity",
     [](Rigidbody& b) {
       b.SetVelocity({0, 5, 0});
       return std::function<void()>();
     },
     true, 0.5f},
    {"TransformWrite",
     [](Rigidbody& b) {
       b.transform().SetPosition({0, 3, 0});
       return std::function<void()>();
     },
     true, 2.0f},
    {"MovePosition",
     [](Rigidbody& b) {
       b.MovePosition({0, 3, 0});
       return std::function<void()>();
     },
     true, 2.0f},
    {"KinematicBodyPushes",
     [](Rigidbody&) {
       GameObject& pusher = GameObject::Create("Pusher");
       pusher.transform().SetPosition({-1.2f, 0.5f, 0});
       pusher.AddComponent<BoxCollider>().SetSize({1, 1, 1});
       pusher.AddComponent<Rigidbody>().SetIsKinematic(true);
       return std::function<void()>(
           [&pusher] { pusher.transform().SetPosition(pusher.transform().Position() + glm::vec3(0.05f, 0, 0)); });
     },
     false, 0.5f},
    {"FallingBodyLands",
     [](Rigidbody&) {
       GameObject& ball = GameObject::Create("Ball");
       ball.transform().SetPosition({0.3f, 2.0f, 0});
       ball.AddComponent<SphereCollider>().SetRadius(0.3f);
       ball.AddComponent<Rigidbody>();
       return std::function<void()>();
     },
     false, 0.0f},
};

class WakeTest : public SleepTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(WakeTest, SleepingBodyWakesAndMoves) {
  ASSERT_TRUE(body->IsSleeping());
  const std::function<void()> eachFrame = GetParam().wake(*body);
  bool woke = false;
  float farthest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    if (eachFrame) eachFrame();
    Step();
    woke = woke || !body->IsSleeping();
    farthest = std::max(farthest, Moved());
  }
  EXPECT_TRUE(woke);
  EXPECT_GE(farthest, GetParam().moves);
  EXPECT_EQ(log->Count("CollisionExit"), GetParam().lifted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WakeTest, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleepTest, StaticColliderMovedIntoASleepingBodyReportsTheTouch) {
  GameObject& wall = MakeBox("Wall", {10, 0.5f, 0}, {1, 1, 1});
  Step(5);
  wall.transform().SetPosition({0.9f, 0.5f, 0});
  Step(3);
  EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "CollisionEnter:Wall"), 1);
  EXPECT_EQ(log->Count("CollisionExit"), 0);
}

}  // namespace
}  // namespace engine::testing
