// Changes made after a scene has rested: the simulation hands Bullet only what moved, so each
// kind of change (a transform write, a move request, a part moving in its body, a scale, a
// layer, a new parent) must still reach contacts, and a kinematic body that stops reports that
// it stopped. Main thread only.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr int kRestFrames = 30;
constexpr int kIgnoredLayer = 3;

// The object with the box that the change concerns, and the change.
struct Scenery {
  GameObject* thing;
  std::function<void()> change;
};

struct RestCase {
  const char* name;
  // Builds what lies around the region (a static unit trigger at the origin) and says what
  // changes once the scene has rested.
  std::function<Scenery()> build;
  // Whether the region reports "TriggerEnter:Thing" after the change.
  bool enters;
};

GameObject& Box(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name);
  if (parent != nullptr) go.transform().SetParent(parent, false);
  go.transform().SetPosition(position);
  go.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  return go;
}

Rigidbody& Kinematic(GameObject& go) {
  auto& body = go.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  return body;
}

const RestCase kRestCases[] = {
    {"KinematicBodyMovedByItsTransform",
     [] {
       GameObject& thing = Box("Thing", {5, 0, 0});
       Kinematic(thing);
       return Scenery{&thing, [&thing] { thing.transform().SetPosition({0, 0, 0}); }};
     },
     true},
    {"KinematicBodyMovedByMovePosition",
     [] {
       GameObject& thing = Box("Thing", {5, 0, 0});
       Rigidbody& body = Kinematic(thing);
       return Scenery{&thing, [&body] { body.MovePosition({0, 0, 0}); }};
     },
     true},
    {"PartMovedInsideItsBody",
     [] {
       GameObject& holder = GameObject::Create("Holder");
       holder.transform().SetPosition({5, 0, 0});
       Kinematic(holder);
       GameObject& thing = Box("Thing", {5, 0, 0}, &holder.transform());
       return Scenery{&thing, [&thing] { thing.transform().SetLocalPosition({-5, 0, 0}); }};
     },
     true},
    {"BodyGrownByItsParentsScale",
     [] {
       GameObject& holder = GameObject::Create("Holder");
       holder.transform().SetPosition({1.6f, 0, 0});
       GameObject& thing = Box("Thing", {1.6f, 0, 0}, &holder.transform());
       Kinematic(thing);
       return Scenery{&thing, [&holder] { holder.transform().SetLocalScale({4, 4, 4}); }};
     },
     true},
    {"BodyMovedToALayerThatCollides",
     [] {
       Physics::IgnoreLayerCollision(0, kIgnoredLayer);
       GameObject& thing = Box("Thing", {0, 0, 0});
       thing.SetLayer(kIgnoredLayer);
       Kinematic(thing);
       return Scenery{&thing, [&thing] { thing.SetLayer(0); }};
     },
     true},
    {"StaticColliderTakenUpByAMovingBody",
     [] {
       GameObject& thing = Box("Thing", {5, 0, 0});
       GameObject& carrier = GameObject::Create("Carrier");
       carrier.transform().SetPosition({5, 0, 0});
       Kinematic(carrier);
       return Scenery{&thing, [&thing, &carrier] {
                        thing.transform().SetParent(&carrier.transform());
                        carrier.transform().SetPosition({0, 0, 0});
                      }};
     },
     true},
    {"StaticColliderWhoseParentGainsABody",
     [] {
       GameObject& carrier = GameObject::Create("Carrier");
       carrier.transform().SetPosition({5, 0, 0});
       GameObject& thing = Box("Thing", {5, 0, 0}, &carrier.transform());
       return Scenery{&thing, [&carrier] {
                        Kinematic(carrier);
                        carrier.transform().SetPosition({0, 0, 0});
                      }};
     },
     true},
    {"BodyWithoutPartsGainsOne",
     [] {
       GameObject& thing = GameObject::Create("Thing");
       thing.transform().SetPosition({5, 0, 0});
       Kinematic(thing);
       return Scenery{&thing, [&thing] {
                        thing.AddComponent<BoxCollider>().SetSize({1, 1, 1});
                        thing.transform().SetPosition({0, 0, 0});
                      }};
     },
     true},
    {"PartLeftBehindByItsBody",
     [] {
       GameObject& carrier = GameObject::Create("Carrier");
       carrier.transform().SetPosition({5, 0, 0});
       Kinematic(carrier);
       GameObject& thing = Box("Thing", {5, 0, 0}, &carrier.transform());
       return Scenery{&thing, [&thing, &carrier] {
                        thing.transform().SetParent(nullptr);
                        carrier.transform().SetPosition({0, 0, 0});
                      }};
     },
     false},
};

class ChangeAfterRestTest : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(ChangeAfterRestTest, RegionSeesTheChange) {
  GameObject& region = MakeBox("Region", {0, 0, 0}, {1, 1, 1}, true);
  auto& log = region.AddComponent<ContactLog>();
  const Scenery scenery = GetParam().build();
  Step(kRestFrames);
  ASSERT_TRUE(log.events.empty()) << "nothing touches the region before the change";

  scenery.change();
  Step(2);

  EXPECT_EQ(log.Count("TriggerEnter"), GetParam().enters ? 1 : 0);
  if (GetParam().enters) {
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events.front(), "TriggerEnter:Thing");
  }
  // Where the thing is now, a ray finds it.
  Collider& thing = *scenery.thing->GetComponent<Collider>();
  const glm::vec3 centre = thing.transform().Position();
  const auto hit = Physics::Raycast({.origin = centre + glm::vec3(0, 5, 0.2f), .direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, &thing);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeAfterRestTest, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

class KinematicStopTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// The bullets' and zombies' own bodies carry no solid collider: they too report the velocity of
// their last move, and none once they stand still.
TEST_P(KinematicStopTest, VelocityFallsToZeroOnceTheTransformStops) {
  GameObject& go = GetParam() ? MakeBox("Lift", {0, 0, 0}, {1, 1, 1}) : GameObject::Create("Lift");
  auto& body = go.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  Step(3);
  go.transform().SetPosition({0, 0.2f, 0});
  Step();
  EXPECT_NEAR(body.Velocity().y, 10.0f, 1e-3f);
  Step();
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);
  Step(kRestFrames);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);

  // Moved and turned again after the rest, it reports the new motion, and then none again.
  go.transform().SetPosition({0, 0.6f, 0});
  Step();
  EXPECT_NEAR(body.Velocity().y, 20.0f, 1e-3f);
  Step();
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);
  Step(kRestFrames);
  go.transform().SetRotation(glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
  Step();
  EXPECT_NEAR(body.AngularVelocity().y, 5.0f, 1e-2f);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);
  Step();
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, KinematicStopTest, ::testing::Values(true, false), [](const auto& info) {
  return std::string(info.param ? "SolidBody" : "BodyWithoutCollider");
});

TEST_F(PhysicsTest, DragSetWhileMovingSlowsTheBodyFromTheNextStep) {
  GameObject& go = MakeSphere("Ball", {0, 5, 0}, 0.5f);
  auto& body = go.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Step(5);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
  body.SetDrag(5);
  Step();
  EXPECT_NEAR(body.Velocity().x, 1.0f / (1.0f + 0.02f * 5), 1e-3f);
}

}  // namespace
}  // namespace engine::testing
