// Tests of the transforms' cached world values: after any change of a local value, of the
// parent or of an ancestor, every world value read (and read again) is bit for bit the product
// of the parent chain's local placements, taken from the transform upwards; a transform that
// reuses a released pose slot starts afresh.
// Depends on engine/core and the TestWorld fixture. Main thread.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformPoses.h"
#include "engine/core/World.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The chain walk every world value must equal: local placements multiplied from the
// transform upwards, each ancestor's factor on the left.
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::mat4_cast(t.LocalRotation());
  m[0] *= t.LocalScale().x;
  m[1] *= t.LocalScale().y;
  m[2] *= t.LocalScale().z;
  m[3] = glm::vec4(t.LocalPosition(), 1.0f);
  return m;
}
glm::mat4 ChainMatrix(const Transform& t) {
  glm::mat4 m = LocalMatrix(t);
  for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) m = LocalMatrix(*p) * m;
  return m;
}
glm::quat ChainRotation(const Transform& t) {
  glm::quat q = t.LocalRotation();
  for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) q = p->LocalRotation() * q;
  return q;
}
glm::vec3 ChainScale(const Transform& t) {
  glm::vec3 s = t.LocalScale();
  for (const Transform* p = t.Parent(); p != nullptr; p = p->Parent()) s *= p->LocalScale();
  return s;
}
glm::vec3 ChainPosition(const Transform& t) {
  if (t.Parent() == nullptr) return t.LocalPosition();
  return glm::vec3(ChainMatrix(*t.Parent()) * glm::vec4(t.LocalPosition(), 1.0f));
}

// Every world value, read once.
void ReadAll(const Transform& t) {
  (void)t.LocalToWorldMatrix();
  (void)t.WorldToLocalMatrix();
  (void)t.Position();
  (void)t.Rotation();
  (void)t.LossyScale();
}

void ExpectChainValues(const Transform& t) {
  const std::string name = t.gameObject().Name();
  EXPECT_TRUE(t.LocalToWorldMatrix() == ChainMatrix(t)) << name << ": matrix";
  EXPECT_TRUE(t.WorldToLocalMatrix() == glm::inverse(ChainMatrix(t))) << name << ": inverse matrix";
  EXPECT_TRUE(t.Position() == ChainPosition(t)) << name << ": position";
  EXPECT_TRUE(t.Rotation() == ChainRotation(t)) << name << ": rotation";
  EXPECT_TRUE(t.LossyScale() == ChainScale(t)) << name << ": lossy scale";
}

// Root -> Middle -> Leaf, each turned, scaled and moved so that no product is trivial, and a
// second root Side with a child of its own.
struct Rig {
  Transform& root;
  Transform& middle;
  Transform& leaf;
  Transform& side;
  Transform& sideChild;
  [[nodiscard]] std::vector<Transform*> All() const { return {&root, &middle, &leaf, &side, &sideChild}; }
};

Transform& MakePlaced(const char* name, Transform* parent, float seed) {
  Transform& t = GameObject::Create(name).transform();
  if (parent != nullptr) t.SetParent(parent, false);
  t.SetLocalPosition({1.3f * seed, -0.7f + seed, 2.1f / seed});
  t.SetLocalEulerAngles({17.0f * seed, 33.0f + seed, 71.0f / seed});
  t.SetLocalScale({1.0f + 0.3f * seed, 0.9f, 1.7f / seed});
  return t;
}

Rig MakeRig() {
  Transform& root = MakePlaced("Root", nullptr, 1.0f);
  Transform& middle = MakePlaced("Middle", &root, 2.0f);
  Transform& leaf = MakePlaced("Leaf", &middle, 3.0f);
  Transform& side = MakePlaced("Side", nullptr, 1.5f);
  Transform& sideChild = MakePlaced("SideChild", &side, 2.5f);
  return {root, middle, leaf, side, sideChild};
}

struct CacheCase {
  const char* name;
  std::function<void(const Rig&, World&)> change;
};

const CacheCase kCacheCases[] = {
    {"local position of the root",
     [](const Rig& r, World&) {
       r.root.SetLocalPosition({4, 5, 6});
     }},
    {"local rotation of the middle",
     [](const Rig& r, World&) { r.middle.SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(0, 1, 0))); }},
    {"local scale of the root",
     [](const Rig& r, World&) {
       r.root.SetLocalScale({3, 0.5f, 2});
     }},
    {"local Euler angles of the middle",
     [](const Rig& r, World&) {
       r.middle.SetLocalEulerAngles({10, 20, 30});
     }},
    {"world position of the leaf",
     [](const Rig& r, World&) {
       r.leaf.SetPosition({-3, 8, 1});
     }},
    {"world rotation of the middle",
     [](const Rig& r, World&) { r.middle.SetRotation(glm::angleAxis(1.1f, glm::normalize(glm::vec3(1, 1, 0)))); }},
    {"root rotated",
     [](const Rig& r, World&) {
       r.root.Rotate({5, 15, 25});
     }},
    {"middle translated along its own axes",
     [](const Rig& r, World&) {
       r.middle.Translate({1, 2, 3}, true);
     }},
    {"leaf looking at a point",
     [](const Rig& r, World&) {
       r.leaf.LookAt({20, -4, 9});
     }},
    {"middle moved under side keeping its world placement",
     [](const Rig& r, World&) { r.middle.SetParent(&r.side, true); }},
    {"middle moved under side keeping its local values",
     [](const Rig& r, World&) { r.middle.SetParent(&r.side, false); }},
    {"middle made a root", [](const Rig& r, World&) { r.middle.SetParent(nullptr, true); }},
    {"children of the root detached", [](const Rig& r, World&) { r.root.DetachChildren(); }},
    {"middle destroyed at once", [](const Rig& r, World& w) { w.DestroyImmediate(r.middle.gameObject()); }},
    // Reading only the leaf after the root moved clears the chain's stale marks; a later write
    // to the middle must still reach the leaf.
    {"middle written after only the leaf was read",
     [](const Rig& r, World&) {
       r.root.SetLocalPosition({9, 9, 9});
       (void)r.leaf.LocalToWorldMatrix();
       r.middle.SetLocalPosition({-1, -2, -3});
     }},
    // The root is written again once the middle's values were cached from the first write.
    {"root written twice around a read of the middle",
     [](const Rig& r, World&) {
       r.root.SetLocalScale({2, 2, 2});
       (void)r.middle.Position();
       (void)r.middle.Rotation();
       r.root.SetLocalRotation(glm::angleAxis(-0.8f, glm::vec3(0, 0, 1)));
     }},
    // A write to a transform already stale leaves its descendants as they are (stale).
    {"leaf and then middle written without reads", [](const Rig& r, World&) {
       r.leaf.SetLocalScale({0.25f, 4, 1});
       r.middle.SetLocalPosition({0, 7, 0});
       r.middle.SetLocalScale({1, 1, 3});
     }}};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

class TransformCacheTest : public testing::TestWorld, public ::testing::WithParamInterface<CacheCase> {};
class TransformSlotTest : public testing::TestWorld {};

TEST_P(TransformCacheTest, WorldValuesAfterAChangeAreTheParentChainsProducts) {
  const Rig rig = MakeRig();
  for (const Transform* t : rig.All()) ReadAll(*t);

  GetParam().change(rig, *world);

  // The second pass reads what the first one cached.
  for (int pass = 0; pass < 2; ++pass)
    for (const Transform* t : rig.All()) ExpectChainValues(*t);
}

// Caches of values derived from the world placement (bounds, physics poses) keep them while the
// stamp stays: any change of a world value must give a new stamp, and the Side rig, which no case
// changes, must keep its stamps.
TEST_P(TransformCacheTest, TheWorldStampChangesWithEveryWorldValueAndOnlyThen) {
  const Rig rig = MakeRig();
  struct Seen {
    uint32_t stamp;
    glm::mat4 matrix;
  };
  std::vector<Seen> before;
  for (const Transform* t : rig.All()) {
    ReadAll(*t);
    ASSERT_NE(t->WorldStamp(), 0u) << t->gameObject().Name() << ": no stamp after its values were read";
    before.push_back({t->WorldStamp(), t->LocalToWorldMatrix()});
  }

  GetParam().change(rig, *world);

  const std::vector<Transform*> all = rig.All();
  for (size_t i = 0; i < all.size(); ++i) {
    const Transform& t = *all[i];
    const std::string name = t.gameObject().Name();
    ReadAll(t);
    const uint32_t stamp = t.WorldStamp();
    ASSERT_NE(stamp, 0u) << name << ": no stamp after its values were read";
    const glm::mat4 matrix = ChainMatrix(t);
    if (std::memcmp(&before[i].matrix, &matrix, sizeof(glm::mat4)) != 0) {
      EXPECT_NE(stamp, before[i].stamp) << name << ": the world placement changed under the same stamp";
    }
    if (&t == &rig.side || &t == &rig.sideChild) {
      EXPECT_EQ(stamp, before[i].stamp) << name << ": untouched, yet a new stamp";
    }
  }
}

TEST_F(TransformSlotTest, AStaleTransformHasNoStampUntilAWorldValueIsRead) {
  Transform& parent = MakePlaced("Parent", nullptr, 1.0f);
  Transform& child = MakePlaced("Child", &parent, 2.0f);
  EXPECT_EQ(child.WorldStamp(), 0u) << "a new transform";
  (void)child.Position();
  const uint32_t first = child.WorldStamp();
  EXPECT_NE(first, 0u);
  EXPECT_EQ(child.WorldStamp(), first) << "read twice without a change";
  parent.SetLocalPosition({0, 1, 0});
  EXPECT_EQ(child.WorldStamp(), 0u) << "after the parent moved";
  (void)child.Rotation();
  EXPECT_NE(child.WorldStamp(), first);
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformCacheTest, ::testing::ValuesIn(kCacheCases),
                         ::railwarden::testing::NameCasesBy([](const CacheCase& c) { return c.name; }));

// A transform made after another was released takes its pose slot: it must start from the
// identity pose with nothing cached, whatever the slot held before.
TEST_F(TransformSlotTest, ATransformInAFreedSlotStartsFromTheIdentityWithNothingCached) {
  Transform& parent = MakePlaced("Parent", nullptr, 1.0f);
  Transform& first = MakePlaced("First", &parent, 2.0f);
  ReadAll(first);
  const size_t inUse = TransformPoses::InUse();
  const glm::vec3* freed = &first.LocalPosition();
  Destroy(first.gameObject());
  Step();
  EXPECT_EQ(TransformPoses::InUse(), inUse - 1);

  Transform& second = GameObject::Create("Second").transform();
  ASSERT_EQ(&second.LocalPosition(), freed) << "the freed slot was not the one reused";
  EXPECT_EQ(TransformPoses::InUse(), inUse);
  EXPECT_EQ(second.LocalPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(second.LocalRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(second.LocalScale(), glm::vec3(1, 1, 1));
  second.SetParent(&parent, false);
  for (int pass = 0; pass < 2; ++pass) ExpectChainValues(second);
}

}  // namespace
}  // namespace engine
