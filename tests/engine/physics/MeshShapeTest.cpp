// Mesh colliders whose mesh is a box: the collider stands where the hull of the same corners
// stands, for raycasts, overlap queries, contacts and resting, at the object's scale; meshes that
// only look like a box (off its origin, or missing a corner) keep their own hull.
// Main thread only.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Primitives.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// The box primitive: 24 vertices, each corner repeated for the three faces meeting there.
std::shared_ptr<Mesh> BoxMesh() { return std::shared_ptr<Mesh>(Primitives::Build(PrimitiveType::Box)); }

// The same unit box's corners with the centre added: a point inside changes nothing of the hull,
// but the mesh is no longer the eight corners, so it is kept as a hull.
std::shared_ptr<Mesh> HullOfBoxCorners() {
  auto mesh = std::make_shared<Mesh>("Corners");
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) mesh->vertices.emplace_back(x, y, z);
  mesh->vertices.emplace_back(0, 0, 0);
  return mesh;
}

// Where queries meet a box mesh placed at the origin and a hull of the same corners placed at
// `kOffset`: every query is run at both places.
const glm::vec3 kOffset{20, 0, 0};
const glm::vec3 kScale{0.44f, 0.8f, 1.2f};

class MeshShapeTest : public PhysicsTest {
 protected:
  // The scaled box mesh "Box" at the origin and the hull of its corners "Hull" at kOffset.
  static void MakeBoxAndHull() {
    MakeMeshObject("Box", BoxMesh(), {0, 0, 0}, kScale);
    MakeMeshObject("Hull", HullOfBoxCorners(), kOffset, kScale);
  }
  static GameObject& MakeMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, const glm::vec3& position,
                                    const glm::vec3& scale = glm::vec3(1)) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshCollider>().SetSharedMesh(std::move(mesh));
    return go;
  }
};

struct RayCase {
  const char* name;
  glm::vec3 origin;  // relative to the collider
  glm::vec3 direction;
};

const RayCase kRays[] = {
    {"FromAbove", {0.1f, 3, 0.2f}, {0, -1, 0}},    {"FromTheSide", {-3, 0.1f, -0.3f}, {1, 0, 0}},
    {"FromBehind", {0.05f, -0.2f, -4}, {0, 0, 1}}, {"AtAnEdge", {3, 3, 0.1f}, {-1, -1, 0}},
    {"AtACorner", {2, 2, 2}, {-1, -1, -1}},        {"Slanted", {-2, 1.5f, 1}, {1, -0.6f, -0.3f}},
};

class MeshShapeRayTest : public MeshShapeTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(MeshShapeRayTest, BoxMeshIsHitWhereTheHullOfItsCornersIs) {
  MakeBoxAndHull();
  const RayCase& c = GetParam();
  const auto box = Physics::Raycast({.origin = c.origin, .direction = c.direction});
  const auto hull = Physics::Raycast({.origin = c.origin + kOffset, .direction = c.direction});
  ASSERT_TRUE(box.has_value());
  ASSERT_TRUE(hull.has_value());
  EXPECT_EQ(box->collider->gameObject().Name(), "Box");
  EXPECT_EQ(hull->collider->gameObject().Name(), "Hull");
  // Bullet's ray against a hull stops within a few millimetres of its surface.
  EXPECT_NEAR(box->distance, hull->distance, 5e-3f);
  EXPECT_LT(glm::length(box->point - (hull->point - kOffset)), 5e-3f);
  EXPECT_GT(glm::dot(box->normal, hull->normal), 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshShapeRayTest, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshShapeTest, BoxMeshTakesTheObjectsScaleAndTheHullMargin) {
  MakeMeshObject("Box", BoxMesh(), {0, 0, 0}, kScale);
  const auto top = Physics::Raycast({.origin = {0, 5, 0}, .direction = {0, -1, 0}});
  ASSERT_TRUE(top.has_value());
  // Half the scaled height, plus the thin margin every hull has outside its points.
  EXPECT_NEAR(top->point.y, 0.5f * kScale.y + 0.01f, 1e-3f);
  const auto side = Physics::Raycast({.origin = {0, 0, -5}, .direction = {0, 0, 1}});
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->point.z, -0.5f * kScale.z - 0.01f, 1e-3f);
}

struct ProbeCase {
  const char* name;
  glm::vec3 center;  // relative to the collider, which is the scaled unit box
  float radius;
  bool touches;
};

const ProbeCase kProbes[] = {
    {"Inside", {0.1f, 0.2f, -0.3f}, 0.05f, true},
    {"AcrossTheTopFace", {0, 0.4f + 0.04f, 0}, 0.04f, true},
    {"ClearOfTheTopFace", {0, 0.4f + 0.06f, 0}, 0.02f, false},
    {"ClearOfTheSideFace", {0.22f + 0.05f, 0, 0}, 0.02f, false},
    {"AcrossTheSideFace", {0.22f + 0.03f, 0, 0}, 0.03f, true},
    {"OffACorner", {0.22f + 0.04f, 0.4f + 0.04f, 0.6f + 0.04f}, 0.04f, false},
    {"OnACorner", {0.22f + 0.02f, 0.4f + 0.02f, 0.6f + 0.02f}, 0.04f, true},
};

class MeshShapeProbeTest : public MeshShapeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(MeshShapeProbeTest, BoxMeshOverlapsWhatTheHullOfItsCornersOverlaps) {
  MakeBoxAndHull();
  const ProbeCase& c = GetParam();
  const auto box = Physics::OverlapSphere({.center = c.center, .radius = c.radius});
  const auto hull = Physics::OverlapSphere({.center = c.center + kOffset, .radius = c.radius});
  EXPECT_EQ(box.size(), c.touches ? 1u : 0u);
  EXPECT_EQ(hull.size(), c.touches ? 1u : 0u);
  const glm::quat turned = glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 1, 0)));
  const glm::vec3 half{c.radius * 0.7f};
  EXPECT_EQ(Physics::CheckBox({.center = c.center, .halfExtents = half, .rotation = turned}),
            Physics::CheckBox({.center = c.center + kOffset, .halfExtents = half, .rotation = turned}));
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshShapeProbeTest, ::testing::ValuesIn(kProbes),
                         [](const auto& info) { return std::string(info.param.name); });

// Crates dropped side by side on a wide ground, one with the box mesh, one with the hull.
TEST_F(MeshShapeTest, DroppedBoxMeshRestsAndReportsLikeTheHull) {
  MakeBox("Ground", {0, -0.5f, 0}, {60, 1, 20});
  const glm::quat tilted = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 0, 1)));
  struct Dropped {
    GameObject* object;
    ContactLog* log;
  };
  std::vector<Dropped> crates;
  for (const auto& [name, mesh, x] :
       {std::tuple{"BoxCrate", BoxMesh(), 0.0f}, {"HullCrate", HullOfBoxCorners(), 20.0f}}) {
    GameObject& go = MakeMeshObject(name, mesh, {x, 2, 0}, kScale);
    go.transform().SetRotation(tilted);
    go.AddComponent<Rigidbody>();
    crates.push_back({&go, &go.AddComponent<ContactLog>()});
  }
  Step(300);
  for (const Dropped& d : crates) {
    SCOPED_TRACE(d.object->Name());
    EXPECT_EQ(d.log->events, std::vector<std::string>{"CollisionEnter:Ground"});
    ASSERT_FALSE(d.log->lastEnter.empty());
    EXPECT_GT(d.log->lastEnter.front().second.y, 0.9f) << "the ground pushes up";
    EXPECT_TRUE(d.object->GetComponent<Rigidbody>()->IsSleeping());
  }
  // Both settle on a face; the one they land on depends only on the shared start.
  const glm::vec3 box = crates[0].object->transform().Position();
  const glm::vec3 hull = crates[1].object->transform().Position();
  EXPECT_NEAR(box.y, hull.y, 5e-3f);
  const float faceHeights[] = {kScale.x, kScale.y, kScale.z};
  float nearest = 1e9f;
  for (float h : faceHeights) nearest = std::min(nearest, std::abs(box.y - (0.5f * h + 0.01f)));
  EXPECT_LT(nearest, 5e-3f) << "resting on a face at y " << box.y;
}

struct LookalikeCase {
  const char* name;
  std::vector<glm::vec3> vertices;
  glm::vec3 rayOrigin;
  float expectedY;  // where a ray straight down meets it (the margin included)
};

const LookalikeCase kLookalikes[] = {
    // Corners from 0 to 1: a box off the object's origin.
    {"OffCentreBox",
     {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}},
     {0.5f, 5, 0.5f},
     1.01f},
    // Seven corners, the eighth repeated: the top-right-front corner is cut off.
    {"SevenCorners",
     {{-0.5f, -0.5f, -0.5f},
      {0.5f, -0.5f, -0.5f},
      {-0.5f, 0.5f, -0.5f},
      {0.5f, 0.5f, -0.5f},
      {-0.5f, -0.5f, 0.5f},
      {0.5f, -0.5f, 0.5f},
      {-0.5f, 0.5f, 0.5f},
      {-0.5f, 0.5f, 0.5f}},
     {0.45f, 5, 0.45f},
     -0.383f},
    // Eight corners, one pulled in along x: the top is slanted near it.
    {"CornerPulledIn",
     {{-0.5f, -0.5f, -0.5f},
      {0.5f, -0.5f, -0.5f},
      {-0.5f, 0.5f, -0.5f},
      {0.5f, 0.5f, -0.5f},
      {-0.5f, -0.5f, 0.5f},
      {0.5f, -0.5f, 0.5f},
      {-0.5f, 0.5f, 0.5f},
      {0.3f, 0.5f, 0.5f}},
     {0.45f, 5, 0.45f},
     -0.148f},
};

class MeshShapeLookalikeTest : public MeshShapeTest, public ::testing::WithParamInterface<LookalikeCase> {};

TEST_P(MeshShapeLookalikeTest, KeepsItsOwnHull) {
  auto mesh = std::make_shared<Mesh>("Lookalike");
  mesh->vertices = GetParam().vertices;
  MakeMeshObject("Lookalike", mesh, {0, 0, 0});
  const auto hit = Physics::Raycast({.origin = GetParam().rayOrigin, .direction = {0, -1, 0}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, GetParam().expectedY, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshShapeLookalikeTest, ::testing::ValuesIn(kLookalikes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
