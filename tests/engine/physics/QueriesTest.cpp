// Physics queries: raycasts and overlaps with layer masks and trigger filtering, queries that
// see transforms moved since the last step, compound bodies reporting the collider hit, and
// colliders leaving the queries when disabled, deactivated or destroyed.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Checks what rays and overlap shapes find in a small scene of known geometry. SetUp stacks three
// boxes above the origin, each on a layer of its own, and the tests query that stack or build
// extra objects far enough along x or z that the stack cannot answer for them. Queries go through
// the static Physics calls, mostly with no step in between, so creating, moving, scaling or
// disabling an object has to show in the very next query. Expected distances follow by hand from
// the positions and sizes.
class QueriesTest : public PhysicsTest {
 protected:
  // A trigger above two stacked boxes on layers 3 (upper) and 4 (lower).
  void SetUp() override {
    // Each box is 1 high, so the tops lie at y 6.5, 3.5 and 0.5, and a ray falling from y 10 meets
    // them after 3.5, 6.5 and 9.5. Moving or resizing a box here shifts the distances in the
    // RayCase rows and the clearances in the overlap test.
    MakeBox("Sensor", {0, 6, 0}, {2, 1, 2}, true).SetLayer(5);
    MakeBox("Upper", {0, 3, 0}, {2, 1, 2}).SetLayer(3);
    MakeBox("Lower", {0, 0, 0}, {2, 1, 2}).SetLayer(4);
  }
  static std::string Name(const Collider* c) { return c != nullptr ? c->gameObject().Name() : "none"; }
};

// A row whose expectedHit is "none" expects a miss, and its expectedDistance is then never read.
struct RayCase {
  const char* name;
  uint32_t mask;
  bool queryTriggers;
  float maxDistance;
  const char* expectedHit;
  float expectedDistance;
};

class RaycastTest : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, NearestHitHonoursMaskTriggersAndDistance) {
  const RayCase& c = GetParam();
  // The direction has length 2, yet distances are expected in world units: measured in multiples
  // of the direction, Upper would come out at 3.25 instead of 6.5.
  const auto hit = Physics::Raycast({.origin = {0, 10, 0},
                                     .direction = {0, -2, 0},
                                     .maxDistance = c.maxDistance,
                                     .layerMask = c.mask,
                                     .queryTriggers = c.queryTriggers});
  if (std::string(c.expectedHit) == "none") {
    EXPECT_FALSE(hit.has_value()) << Name(hit ? hit->collider : nullptr);
    return;
  }
  // A miss ends the test here, before the empty optional is dereferenced below.
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(Name(hit->collider), c.expectedHit);
  EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3f);
  EXPECT_NEAR(hit->point.y, 10 - c.expectedDistance, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// TooShort ends at y 4, half a unit above Upper, and needs triggers off because Sensor is already
// met at 3.5. UpperMaskedOut keeps Sensor's layer 5 in its mask, so the trigger flag alone rules
// Sensor out there.
INSTANTIATE_TEST_SUITE_P(Cases, RaycastTest,
                         ::testing::Values(RayCase{"TriggerFirst", kAllLayers, true, kInf, "Sensor", 3.5f},
                                           RayCase{"TriggersSkipped", kAllLayers, false, kInf, "Upper", 6.5f},
                                           RayCase{"UpperMaskedOut", LayerBit(4) | LayerBit(5), false, kInf, "Lower",
                                                   9.5f},
                                           RayCase{"TooShort", kAllLayers, false, 6.0f, "none", 0},
                                           RayCase{"NothingOnMask", LayerBit(7), true, kInf, "none", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, OverlapsHonourMaskAndTriggers) {
  // The box spans y -1 to 7 and takes in the whole stack. A count of three includes Sensor, so
  // triggers are reported unless a query turns them off.
  EXPECT_EQ(Physics::OverlapBox({.center = {0, 3, 0}, .halfExtents = {5, 4, 5}}).size(), 3u);
  const auto lowerOnly = Physics::OverlapBox({.center = {0, 3, 0}, .halfExtents = {5, 4, 5}, .layerMask = LayerBit(4)});
  ASSERT_EQ(lowerOnly.size(), 1u);
  EXPECT_EQ(Name(lowerOnly[0]), "Lower");
  // Sensor's underside and Upper's top are both 1 unit from the centre, well within the radius, so
  // only the trigger flag tells them apart.
  const auto solids = Physics::OverlapSphere({.center = {0, 4.5f, 0}, .radius = 2.0f, .queryTriggers = false});
  ASSERT_EQ(solids.size(), 1u);
  EXPECT_EQ(Name(solids[0]), "Upper");
  // Just clear of the upper box's corner when turned 45 degrees about Y; a hit when not turned.
  const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  EXPECT_FALSE(Physics::CheckBox({.center = {2.2f, 3, 2.2f}, .halfExtents = {0.5f, 0.2f, 0.5f}, .rotation = turned}));
  EXPECT_TRUE(Physics::CheckBox({.center = {2.2f, 3, 2.2f}, .halfExtents = {1.5f, 0.2f, 1.5f}}));
  // Midway between the boxes, one unit from each.
  EXPECT_FALSE(Physics::CheckSphere({.center = {0, 1.5f, 0}, .radius = 0.95f}));
  EXPECT_TRUE(Physics::CheckSphere({.center = {0, 1.5f, 0}, .radius = 1.05f}));
}

TEST_F(QueriesTest, QueriesSeeTransformsMovedBeforeAnyStep) {
  GameObject& crate = MakeBox("Crate", {20, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(Physics::CheckBox({.center = {20, 0, 0}, .halfExtents = {0.1f, 0.1f, 0.1f}}));
  crate.transform().SetPosition({30, 0, 0});
  EXPECT_FALSE(Physics::CheckBox({.center = {20, 0, 0}, .halfExtents = {0.1f, 0.1f, 0.1f}}));
  const auto hit = Physics::Raycast({.origin = {30, 5, 0}, .direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, crate.GetComponent<Collider>());
  // Scale reaches the shape too.
  crate.transform().SetLocalScale({4, 1, 1});
  // Scaled by 4, the unit box reaches from x 28 to 32 and covers the probe at 31.8; unscaled it
  // would end at 30.5.
  EXPECT_TRUE(Physics::CheckSphere({.center = {31.8f, 0, 0}, .radius = 0.1f}));
  EXPECT_NEAR(crate.GetComponent<Collider>()->bounds().extents.x, 2.0f, 1e-4f);
  // Inside a batch the scene is taken as it was when the batch opened.
  {
    // The braces set the lifetime of the batch: the crate is still found at 30 inside them, and
    // the write to 40 shows once the batch is destroyed.
    Physics::QueryBatch batch;
    crate.transform().SetPosition({40, 0, 0});
    EXPECT_TRUE(Physics::CheckSphere({.center = {30, 0, 0}, .radius = 0.1f}));
  }
  EXPECT_TRUE(Physics::CheckSphere({.center = {40, 0, 0}, .radius = 0.1f}));
}

TEST_F(QueriesTest, CompoundBodyReportsTheChildColliderHit) {
  GameObject& root = GameObject::Create("Ragdoll");
  root.transform().SetPosition({10, 0, 0});
  auto& body = root.AddComponent<Rigidbody>();
  body.SetIsKinematic(true);
  GameObject& head = MakeSphere("Head", {10, 2, 0}, 0.3f);
  // This SetParent keeps the world position, so the head stays at (10, 2, 0) and the ray from y 5
  // meets its top at 2.3, after 2.7. The legs are parented first and then placed by a local
  // offset, which puts them at (10, 0.5, 0).
  head.transform().SetParent(&root.transform());
  GameObject& legs = GameObject::Create("Legs");
  legs.transform().SetParent(&root.transform());
  legs.transform().SetLocalPosition({0, 0.5f, 0});
  auto& capsule = legs.AddComponent<CapsuleCollider>();
  capsule.SetHeight(1.0f);
  capsule.SetRadius(0.2f);

  EXPECT_EQ(head.GetComponent<Collider>()->attachedRigidbody(), &body);
  const auto top = Physics::Raycast({.origin = {10, 5, 0}, .direction = {0, -1, 0}});
  ASSERT_TRUE(top.has_value());
  EXPECT_EQ(Name(top->collider), "Head");
  EXPECT_NEAR(top->distance, 2.7f, 1e-3f);
  // The ray meets the capsule's side at x 10 - 0.2 = 9.8, which is 4.8 from its start.
  const auto side = Physics::Raycast({.origin = {5, 0.5f, 0}, .direction = {1, 0, 0}});
  ASSERT_TRUE(side.has_value());
  EXPECT_EQ(Name(side->collider), "Legs");
  EXPECT_NEAR(side->distance, 4.8f, 1e-3f);
  // The probe reaches up to y 0.5 while the head starts at 1.7. The root has no collider of its
  // own and so adds no entry.
  const auto near = Physics::OverlapSphere({.center = {10, 0.2f, 0}, .radius = 0.3f});
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(Name(near[0]), "Legs");
}

TEST_F(QueriesTest, MeshColliderUsesTheHullOfItsMesh) {
  auto mesh = std::make_shared<Mesh>("Wedge");
  // The points form a wedge 1 high at x -1 that falls to 0 at x 1, which gives 0.5 at x 0.
  // Vertices alone are enough for the hull; no triangles are set.
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 1, -1}, {-1, 1, 1}};
  GameObject& go = GameObject::Create("Ramp");
  go.transform().SetPosition({0, 0, 20});
  auto& collider = go.AddComponent<MeshCollider>();
  EXPECT_FALSE(Physics::CheckSphere({.center = {0, 0.5f, 20}, .radius = 0.1f})) << "no mesh, no geometry";
  collider.SetSharedMesh(mesh);
  const auto hit = Physics::Raycast({.origin = {0, 5, 20}, .direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 0.5f, 0.02f) << "the slope's height halfway along";
  // At x 0.9 the slope is only 0.05 high. The probe is inside the mesh's bounding box but outside
  // its hull, so a shape made from the bounds would fail here.
  EXPECT_FALSE(Physics::CheckSphere({.center = {0.9f, 0.9f, 20}, .radius = 0.05f})) << "above the slope";
}

TEST_F(QueriesTest, CollidersLeaveQueriesWhenDisabledDeactivatedOrDestroyed) {
  GameObject& crate = MakeBox("Crate", {0, 0, 10}, {1, 1, 1});
  const OverlapSphereParams probe{.center = {0, 0, 10}, .radius = 0.1f};
  // Without this hit first, the misses below would prove nothing about the crate.
  ASSERT_TRUE(Physics::CheckSphere(probe));
  crate.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::CheckSphere(probe));
  crate.GetComponent<BoxCollider>()->SetEnabled(true);
  EXPECT_TRUE(Physics::CheckSphere(probe));
  crate.SetActive(false);
  EXPECT_FALSE(Physics::CheckSphere(probe));
  crate.SetActive(true);
  EXPECT_TRUE(Physics::CheckSphere(probe));
  Destroy(crate);
  // The probe after Destroy comes one step later, while disabling and deactivating are checked at
  // once.
  Step();
  EXPECT_FALSE(Physics::CheckSphere(probe));
}

TEST_F(QueriesTest, ZeroDirectionIsAnError) {
  // A zero vector cannot be normalised, so the query throws instead of reporting a miss.
  EXPECT_THROW((void)Physics::Raycast({.origin = {0, 0, 0}, .direction = {0, 0, 0}}), std::invalid_argument);
}

}  // namespace
}  // namespace engine::testing
