// A rigidbody's solid parts changing after the body has rested: a lone primitive at its origin
// is the body's own shape, any other set is a compound, and each change between the two must
// leave queries and contacts seeing every part where it is now. Main thread only.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr int kRestFrames = 10;
const glm::vec3 kBodyAt{0, 0, 0};

// A ray straight down at (x, z): the name of the collider it hits first and at what height.
struct Probe {
  float x, z;
  const char* expected;  // nullptr: nothing is hit
  float height;          // of the hit point, when something is hit
};

struct PartsCase {
  const char* name;
  // Builds the parts on `holder` (a kinematic body at the origin) and returns the change.
  std::function<std::function<void()>(GameObject& holder)> build;
  std::vector<Probe> probes;
};

GameObject& ChildBox(const std::string& name, GameObject& holder, const glm::vec3& local) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&holder.transform(), false);
  go.transform().SetLocalPosition(local);
  go.AddComponent<BoxCollider>().SetSize({1, 1, 1});
  return go;
}

const PartsCase kPartsCases[] = {
    {"LonePartGainsACentre",
     [](GameObject& holder) {
       auto& box = holder.AddComponent<BoxCollider>();
       box.SetSize({1, 1, 1});
       return std::function<void()>([&box] { box.SetCenter({0, 0, 3}); });
     },
     {{0, 0, nullptr, 0}, {0, 3, "Holder", 0.5f}}},
    {"CentredPartLosesItsCentre",
     [](GameObject& holder) {
       auto& box = holder.AddComponent<BoxCollider>();
       box.SetSize({1, 1, 1});
       box.SetCenter({0, 0, 3});
       return std::function<void()>([&box] { box.SetCenter({0, 0, 0}); });
     },
     {{0, 0, "Holder", 0.5f}, {0, 3, nullptr, 0}}},
    {"SecondPartJoinsALonePart",
     [](GameObject& holder) {
       holder.AddComponent<BoxCollider>().SetSize({1, 1, 1});
       return std::function<void()>([&holder] { ChildBox("Arm", holder, {3, 1, 0}); });
     },
     {{0, 0, "Holder", 0.5f}, {3, 0, "Arm", 1.5f}}},
    {"OneOfTwoPartsLeaves",
     [](GameObject& holder) {
       auto& box = holder.AddComponent<BoxCollider>();
       box.SetSize({1, 1, 1});
       ChildBox("Arm", holder, {3, 1, 0});
       return std::function<void()>([&box] { box.SetEnabled(false); });
     },
     {{0, 0, nullptr, 0}, {3, 0, "Arm", 1.5f}}},
    {"LonePartLeaves",
     [](GameObject& holder) {
       auto& box = holder.AddComponent<BoxCollider>();
       box.SetSize({1, 1, 1});
       return std::function<void()>([&box] { box.SetEnabled(false); });
     },
     {{0, 0, nullptr, 0}}},
    {"LonePartGrowsWithItsObject",
     [](GameObject& holder) {
       holder.AddComponent<BoxCollider>().SetSize({1, 1, 1});
       return std::function<void()>([&holder] { holder.transform().SetLocalScale({4, 4, 4}); });
     },
     {{0, 0, "Holder", 2.0f}, {1.5f, 0, "Holder", 2.0f}}},
    {"BodyMovesWithItsLonePart",
     [](GameObject& holder) {
       holder.AddComponent<BoxCollider>().SetSize({1, 1, 1});
       return std::function<void()>([&holder] { holder.transform().SetPosition({0, 0, 5}); });
     },
     {{0, 0, nullptr, 0}, {0, 5, "Holder", 0.5f}}},
};

class BodyPartsTest : public PhysicsTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(BodyPartsTest, QueriesSeeThePartsAfterTheChange) {
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetPosition(kBodyAt);
  holder.AddComponent<Rigidbody>().SetIsKinematic(true);
  const std::function<void()> change = GetParam().build(holder);
  Step(kRestFrames);
  change();
  Step();

  for (const Probe& probe : GetParam().probes) {
    SCOPED_TRACE(::testing::Message() << "ray at x " << probe.x << ", z " << probe.z);
    const auto hit = Physics::Raycast({.origin = {probe.x, 10, probe.z}, .direction = {0, -1, 0}});
    if (probe.expected == nullptr) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), probe.expected);
    EXPECT_NEAR(hit->point.y, probe.height, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyPartsTest, ::testing::ValuesIn(kPartsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A dynamic body whose lone part is its own shape still lands, rests, and tells which part of a
// compound it landed on.
TEST_F(PhysicsTest, LonePartBodyLandsOnTheRightPartOfACompound) {
  GameObject& table = GameObject::Create("Table");
  table.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& left = GameObject::Create("Left");
  left.transform().SetParent(&table.transform(), false);
  left.transform().SetLocalPosition({-2, 0, 0});
  left.AddComponent<BoxCollider>().SetSize({2, 1, 2});
  GameObject& right = GameObject::Create("Right");
  right.transform().SetParent(&table.transform(), false);
  right.transform().SetLocalPosition({2, 0, 0});
  right.AddComponent<BoxCollider>().SetSize({2, 1, 2});
  GameObject& ball = MakeSphere("Ball", {2, 3, 0}, 0.5f);
  ball.AddComponent<Rigidbody>();
  auto& log = ball.AddComponent<ContactLog>();

  Step(150);

  EXPECT_EQ(log.events, std::vector<std::string>{"CollisionEnter:Right"});
  EXPECT_NEAR(ball.transform().Position().y, 1.0f, 0.02f);
  EXPECT_NEAR(ball.transform().Position().x, 2.0f, 0.02f);
}

}  // namespace
}  // namespace engine::testing
