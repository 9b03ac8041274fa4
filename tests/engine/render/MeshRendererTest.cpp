// MeshRenderer world bounds: they follow every change of the object's placement, of any of its
// parents, of its parent chain and of its mesh, also after they were read once and kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The box around the eight corners of the mesh's box carried through the world matrix: the
// same box as the renderer's, made another way.
Bounds CornerBounds(const MeshRenderer& renderer) {
  const Bounds local = renderer.DrawnMesh()->ComputeBounds();
  const glm::mat4 m = renderer.transform().LocalToWorldMatrix();
  // The limits start reversed, so the first corner replaces both of them.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 of the counter choose the side on x, y and z: corner 5 is binary 101 and
    // gives (1, -1, 1).
    const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
    // The fourth component is 1 so that the matrix also applies its translation.
    const glm::vec3 p = glm::vec3(m * glm::vec4(local.center + sign * local.extents, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void ExpectSameBox(const Bounds& actual, const Bounds& expected) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(actual.center[axis], expected.center[axis], 1e-4f) << "centre, axis " << axis;
    EXPECT_NEAR(actual.extents[axis], expected.extents[axis], 1e-4f) << "extents, axis " << axis;
  }
}

// A box two levels below a root, each level placed off the origin, turned and scaled.
struct Rig {
  // Plain pointers into the test world, which owns the objects. They must not be used after the
  // rig's objects are destroyed.
  GameObject* root;
  GameObject* middle;
  GameObject* box;
  MeshRenderer* renderer;
};

struct BoundsChange {
  const char* name;
  // Runs between two reads of the bounds, so it must leave the renderer alive and with a mesh to
  // draw.
  std::function<void(Rig&)> apply;
};

class MeshRendererTest : public testing::TestWorld {
 protected:
  Rig MakeRig() {
    GameObject& root = GameObject::Create("Root");
    root.transform().SetLocalPosition({10, 0, 0});
    root.transform().SetLocalEulerAngles({0, 30, 0});
    GameObject& middle = GameObject::Create("Middle");
    middle.transform().SetParent(&root.transform(), false);
    middle.transform().SetLocalPosition({0, 2, 0});
    // The middle level scales x alone while the box below is turned by 45 degrees about z.
    // Together they skew the box, so bounds built from a separate position, rotation and scale
    // would come out wrong.
    middle.transform().SetLocalScale({2, 1, 1});
    GameObject& box = CreatePrimitive(PrimitiveType::Box, "Box");
    box.transform().SetParent(&middle.transform(), false);
    box.transform().SetLocalPosition({1, 0, 3});
    box.transform().SetLocalEulerAngles({0, 0, 45});
    return {&root, &middle, &box, box.GetComponent<MeshRenderer>()};
  }
};

TEST_F(MeshRendererTest, WorldBoundsFollowEveryChangeAfterTheyWereRead) {
  const std::vector<BoundsChange> changes = {
      {"nothing changes", [](Rig&) {}},
      {"the object moves",
       [](Rig& r) {
         r.box->transform().SetLocalPosition({-4, 1, 0});
       }},
      {"the object turns",
       [](Rig& r) {
         r.box->transform().SetLocalEulerAngles({10, 20, 0});
       }},
      {"the object grows",
       [](Rig& r) {
         r.box->transform().SetLocalScale({1, 3, 1});
       }},
      {"the middle parent moves",
       [](Rig& r) {
         r.middle->transform().SetLocalPosition({0, -7, 0});
       }},
      {"the root turns",
       [](Rig& r) {
         r.root->transform().SetLocalEulerAngles({0, 120, 0});
       }},
      {"the root shrinks",
       [](Rig& r) {
         r.root->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
       }},
      {"the object moves to the root, keeping its local values",
       [](Rig& r) { r.box->transform().SetParent(&r.root->transform(), false); }},
      {"the object becomes a root, keeping its local values",
       [](Rig& r) { r.box->transform().SetParent(nullptr, false); }},
      {"the middle parent gets a new parent",
       [](Rig& r) {
         GameObject& other = GameObject::Create("Other");
         // Keeping its local values, the middle object ends up at (0, 2, 50), and the root's
         // offset and turn no longer count.
         other.transform().SetLocalPosition({0, 0, 50});
         r.middle->transform().SetParent(&other.transform(), false);
       }},
      {"the filter gets another mesh",
       [](Rig& r) { r.box->GetComponent<MeshFilter>()->SetSharedMesh(Primitives::Get(PrimitiveType::Capsule)); }},
      {"the mesh gains vertices",
       [](Rig& r) {
         // A copy is changed, because the primitive's mesh is shared and would otherwise stay
         // altered for its other users.
         auto mesh = std::make_shared<Mesh>(*Primitives::Get(PrimitiveType::Box));
         r.box->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
         (void)r.renderer->WorldBounds();
         // The bounds have just been read with this mesh, and it now grows in place behind the
         // same pointer. Noticing a swapped mesh is therefore not enough. The new vertex stretches
         // the local y range to -0.5 to 9, a centre of 4.25 and a half height of 4.75.
         mesh->vertices.push_back({0, 9, 0});
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    Rig rig = MakeRig();
    // The first read gives the renderer the chance to keep its bounds; without it, the comparison
    // after the change could not reveal a stale value.
    ExpectSameBox(rig.renderer->WorldBounds(), CornerBounds(*rig.renderer));
    change.apply(rig);
    ExpectSameBox(rig.renderer->WorldBounds(), CornerBounds(*rig.renderer));
    Destroy(*rig.root);
    // Lets a frame pass after the destruction before the next case builds its own rig.
    Step();
  }
}

// A filter destroyed and another added in its place: the renderer draws and bounds the new one.
TEST_F(MeshRendererTest, ReplacedFilterIsTheOneDrawnAndBounded) {
  GameObject& go = CreatePrimitive(PrimitiveType::Box);
  auto& renderer = *go.GetComponent<MeshRenderer>();
  go.transform().SetPosition({0, 5, 0});
  EXPECT_EQ(renderer.DrawnMesh(), Primitives::Get(PrimitiveType::Box).get());
  EXPECT_NEAR(renderer.WorldBounds().extents.y, 0.5f, 1e-5f);

  // The renderer stays while its filter goes. With no mesh to draw, its bounds shrink to a point
  // at the object's position.
  Destroy(*go.GetComponent<MeshFilter>());
  Step();
  EXPECT_EQ(renderer.DrawnMesh(), nullptr);
  EXPECT_EQ(renderer.WorldBounds().extents, glm::vec3(0));
  EXPECT_EQ(renderer.WorldBounds().center, glm::vec3(0, 5, 0));

  go.AddComponent<MeshFilter>().SetSharedMesh(Primitives::Get(PrimitiveType::Capsule));
  EXPECT_EQ(renderer.DrawnMesh(), Primitives::Get(PrimitiveType::Capsule).get());
  // The capsule is 2 units high, so half its height is 1.0 against the box's 0.5, and the number
  // shows which mesh was measured.
  EXPECT_NEAR(renderer.WorldBounds().extents.y, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
