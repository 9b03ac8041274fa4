// Primitive meshes: sizes, outward normals, clockwise-from-outside winding and sharing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Walks primitive meshes triangle by triangle to check size, winding and normals, then checks that
// meshes are shared and that created objects are drawable. The first test needs only the mesh data
// from Primitives::Get and a table of expected values. The second creates objects in the fixture's
// world, moves and scales one, and reads the result back through its renderer's bounds.
class PrimitivesTest : public testing::TestWorld {};

struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 size;
  glm::vec3 facing;  // for flat primitives: the one normal; zero for solids
};

TEST_F(PrimitivesTest, EveryPrimitiveHasItsSizeAndFacesOutwards) {
  const std::vector<PrimitiveCase> cases = {
      {PrimitiveType::Box, {1, 1, 1}, {}},
      {PrimitiveType::Sphere, {1, 1, 1}, {}},
      {PrimitiveType::Capsule, {1, 2, 1}, {}},
      {PrimitiveType::Cylinder, {1, 2, 1}, {}},
      {PrimitiveType::Plane, {10, 0, 10}, {0, 1, 0}},
      {PrimitiveType::Quad, {1, 1, 0}, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(PrimitiveName(c.type));
    auto mesh = Primitives::Get(c.type);
    // The fatal checks from here on guard the loop below, which indexes vertices and normals in
    // steps of three without testing bounds itself.
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_FALSE(mesh->indices.empty());
    const Bounds b = mesh->ComputeBounds();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(b.Size()[axis], c.size[axis], 1e-4f);
    EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);

    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const glm::vec3 a = mesh->vertices[mesh->indices[i]], p = mesh->vertices[mesh->indices[i + 1]],
                      q = mesh->vertices[mesh->indices[i + 2]];
      // The cross product's direction encodes the winding. Corners (-.5,-.5,0), (-.5,.5,0),
      // (.5,.5,0) give (0,1,0) x (1,1,0) = (0,0,-1), the quad's facing.
      const glm::vec3 face = glm::cross(p - a, q - a);
      const glm::vec3 centroid = (a + p + q) / 3.0f;
      // Solids are convex around the origin, so outwards is away from it; the cylinder's caps
      // are flat, so theirs is along Y.
      glm::vec3 outwards = c.facing != glm::vec3(0) ? c.facing : centroid;
      // The cylinder is two units tall, so cap triangles have their centroid at y = 1 or y = -1,
      // and its sign picks up or down.
      if (c.type == PrimitiveType::Cylinder && std::abs(centroid.y) > 0.99f) outwards = {0, centroid.y, 0};
      // Strictly greater than zero also rejects a triangle without area, whose cross product is
      // the zero vector.
      ASSERT_GT(glm::dot(face, outwards), 0.0f) << "triangle " << i / 3 << " winds the wrong way";
      ASSERT_GT(glm::dot(mesh->normals[mesh->indices[i]], outwards), -1e-4f) << "normal points inwards";
    }
  }
}

TEST_F(PrimitivesTest, MeshesAreSharedAndCreatePrimitiveWiresFilterAndRenderer) {
  EXPECT_EQ(Primitives::Get(PrimitiveType::Box), Primitives::Get(PrimitiveType::Box));
  GameObject& go = CreatePrimitive(PrimitiveType::Capsule, "Body");
  EXPECT_EQ(go.Name(), "Body");
  ASSERT_NE(go.GetComponent<MeshFilter>(), nullptr);
  EXPECT_EQ(go.GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Capsule));
  auto* r = go.GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_NE(r->sharedMaterial(), nullptr);
  EXPECT_EQ(CreatePrimitive(PrimitiveType::Quad).Name(), "Quad");

  go.transform().SetPosition({1, 2, 3});
  go.transform().SetLocalScale({2, 1, 2});
  // The capsule's 1 x 2 x 1 scaled by (2, 1, 2) gives 2 x 2 x 2, centred on the object's position.
  const Bounds b = r->WorldBounds();
  EXPECT_NEAR(b.center.y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.Size().x, 2.0f, 1e-4f);
  EXPECT_NEAR(b.Size().y, 2.0f, 1e-4f);
  EXPECT_THROW((void)Primitives::Get(static_cast<PrimitiveType>(9)), std::out_of_range);
}

}  // namespace
}  // namespace engine
