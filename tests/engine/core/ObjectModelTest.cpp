// Refs, transforms and component lookup.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Tests how handles, component lookup and the transform tree behave, including when objects are
// destroyed. Each test builds a small hierarchy in the fixture's world and queries it directly;
// Step is needed only where a deferred destroy or the release of memory has to happen. Misuse is
// expected to throw instead of returning a wrong object or corrupting the tree.
class ObjectModelTest : public testing::TestWorld {};

// Not derived from Behaviour, so lookups and Refs by this type must get from a component to a
// second, unrelated base class.
struct Target {
  virtual ~Target() = default;
  virtual int Priority() const = 0;
};
class Zombie : public Behaviour, public Target {
 public:
  int Priority() const override { return 3; }
};
class Other : public Behaviour {};

TEST_F(ObjectModelTest, RefsDieWithTheirObjectAndAreNotFooledBySlotReuse) {
  GameObject& a = GameObject::Create("A");
  Zombie& z = a.AddComponent<Zombie>();
  Ref<GameObject> ra(&a);
  Ref<Zombie> rz(&z);
  Ref<Target> rt(&z);
  EXPECT_EQ(rt->Priority(), 3);
  Destroy(a);
  Step();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rz);
  EXPECT_FALSE(rt);
  // Testing a dead Ref just gives false, but going through it throws.
  EXPECT_THROW((void)ra->Name(), MissingReferenceError);
  // A new object may take the freed slot; the old handle must stay dead.
  GameObject& b = GameObject::Create("B");
  EXPECT_FALSE(ra);
  EXPECT_NE(ra.Get(), &b);
  EXPECT_TRUE(Ref<GameObject>(&b));
}

TEST_F(ObjectModelTest, LookupByInterfaceAndInParentsAndChildrenPreOrder) {
  GameObject& root = GameObject::Create("Root");
  GameObject& c1 = GameObject::Create("C1");
  GameObject& c2 = GameObject::Create("C2");
  GameObject& g1 = GameObject::Create("G1");
  c1.transform().SetParent(&root.transform());
  c2.transform().SetParent(&root.transform());
  g1.transform().SetParent(&c1.transform());
  // The tree is Root with C1 and C2, and G1 under C1. This Zombie lies a level deeper than C2's,
  // so a breadth-first search would return the other one.
  auto& deep = g1.AddComponent<Zombie>();
  auto& shallow = c2.AddComponent<Zombie>();
  EXPECT_EQ(root.GetComponentInChildren<Zombie>(), &deep);  // pre-order: C1's subtree first
  EXPECT_EQ(root.GetComponentsInChildren<Target>().size(), 2u);
  // G1 becomes inactive through its parent, and lookups skip it unless true is passed.
  c1.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Zombie>(), &shallow);
  EXPECT_EQ(root.GetComponentInChildren<Zombie>(true), &deep);
  // The search starts at the object itself, so G1 finds its own component.
  EXPECT_EQ(g1.GetComponentInParent<Zombie>(true), &deep);
  EXPECT_EQ(c2.GetComponent<Target>(), static_cast<Target*>(&shallow));
  EXPECT_EQ(c2.GetComponent<Other>(), nullptr);
}

TEST_F(ObjectModelTest, SetParentKeepsWorldPlacementOrLocalValues) {
  GameObject& parent = GameObject::Create("P");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  parent.transform().SetRotation(EulerToQuat({0, 90, 0}));
  GameObject& child = GameObject::Create("C");
  child.transform().SetPosition({10, 0, 5});
  child.transform().SetParent(&parent.transform(), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.transform().Position(), glm::vec3(10, 0, 5), 1e-4f)));
  // +Z of the world is -X of a parent turned 90 degrees about Y; scale halves the offset.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child.transform().LocalPosition(), glm::vec3(-2.5f, 0, 0), 1e-4f)));
  GameObject& other = GameObject::Create("O");
  // With false these local values are kept: (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90
  // degrees about Y to (0, 0, -2), then moved by the parent's (10, 0, 0) to (10, 0, -2).
  other.transform().SetLocalPosition({1, 0, 0});
  other.transform().SetParent(&parent.transform(), false);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(other.transform().Position(), glm::vec3(10, 0, -2), 1e-4f)));
  // The child already hangs under this parent, so the call would close a loop in the tree.
  EXPECT_THROW(parent.transform().SetParent(&child.transform()), std::invalid_argument);
}

TEST_F(ObjectModelTest, ParentingUnderOrOfADestroyedObjectIsAMissingReferenceError) {
  GameObject& gone = GameObject::Create("Gone");
  GameObject& child = GameObject::Create("Child");
  // Destroyed at once: its memory lasts to the end of the frame, its handles are dead now.
  world->DestroyImmediate(gone);
  EXPECT_THROW(child.transform().SetParent(&gone.transform()), MissingReferenceError);
  EXPECT_THROW(gone.transform().SetParent(&child.transform()), MissingReferenceError);
  // The refused calls must leave neither side linked.
  EXPECT_EQ(child.transform().Parent(), nullptr);
  EXPECT_EQ(child.transform().ChildCount(), 0);
  Step();  // the parent's memory is released here; the child must not point at it
  EXPECT_EQ(child.transform().Position(), glm::vec3(0, 0, 0));
}

TEST_F(ObjectModelTest, SiblingOrderAndFindByPath) {
  GameObject& root = GameObject::Create("Root");
  for (const char* n : {"A", "B", "C"}) GameObject::Create(n).transform().SetParent(&root.transform());
  Transform& c = *root.transform().Find("C");
  // Turns the order A, B, C into C, A, B, so B ends up at index 2.
  c.SetAsFirstSibling();
  EXPECT_EQ(root.transform().GetChild(0).gameObject().Name(), "C");
  EXPECT_EQ(root.transform().GetChild(2).gameObject().Name(), "B");
  GameObject::Create("Deep").transform().SetParent(&c);
  EXPECT_NE(root.transform().Find("C/Deep"), nullptr);
  EXPECT_EQ(root.transform().Find("C/Nope"), nullptr);
  // Root has three children, so 2 is the last valid index.
  EXPECT_THROW((void)root.transform().GetChild(3), std::out_of_range);
}

TEST_F(ObjectModelTest, EulerAnglesRoundTrip) {
  for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(80, 10, 0)}) {
    // Different angles can describe the same rotation, so the angles are not compared directly;
    // both sets are turned into quaternions again.
    glm::vec3 back = QuatToEuler(EulerToQuat(e));
    glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the limit allows about half a degree of difference.
    EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f) << e.x << "," << e.y << "," << e.z;
  }
}

}  // namespace
}  // namespace engine
