// Character joints: bodies stay connected at the anchor under gravity (free and limited),
// and a ragdoll switches between kinematic (animated) and dynamic (fallen).
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class JointTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Distance between the joint's pivot as seen from each of the two bodies.
float PivotGap(const Transform& bone, const Transform& parent, const CharacterJoint& joint) {
  return glm::length(bone.TransformPoint(joint.Anchor()) - parent.TransformPoint(joint.ConnectedAnchor()));
}

TEST_P(JointTest, JointKeepsBodiesConnectedUnderGravity) {
  GameObject& upper = MakeBox("Upper", {0, 5, 0}, {0.3f, 1, 0.3f});
  upper.AddComponent<Rigidbody>().SetIsKinematic(true);
  // The lower bone sticks out sideways, so it swings down around the joint.
  GameObject& lower = MakeBox("Lower", {0.5f, 4.5f, 0}, {1, 0.3f, 0.3f});
  auto& body = lower.AddComponent<Rigidbody>();
  auto& joint = lower.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(upper.GetComponent<Rigidbody>());
  joint.SetAnchor({-0.5f, 0, 0});
  joint.SetLimited(GetParam());

  float worstGap = 0, lowest = 10;
  for (int i = 0; i < 150; ++i) {
    Step();
    worstGap = std::max(worstGap, PivotGap(lower.transform(), upper.transform(), joint));
    lowest = std::min(lowest, lower.transform().Position().y);
  }
  EXPECT_LT(worstGap, 0.05f);
  EXPECT_NEAR(glm::length(joint.ConnectedAnchor() - glm::vec3(0, -0.5f, 0)), 0.0f, 1e-4f);
  EXPECT_LT(lowest, 4.3f) << "the bone swung down";
  EXPECT_GT(lowest, 3.9f) << "held at the pivot, half a bone below it at most";
  EXPECT_LT(glm::length(body.Velocity()), 5.0f) << "not in free fall";
}

INSTANTIATE_TEST_SUITE_P(Cases, JointTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ConeLimited" : "FreeBall"; });

class RagdollTest : public PhysicsTest {};

// A living zombie's bones are kinematic and animated; the connected anchor keeps the pose the
// bones were first in the world in, not the pose they happen to be in when they fall.
TEST_F(RagdollTest, ConnectedAnchorIsTakenFromTheFirstPoseOfTheAnimatedBones) {
  GameObject& upper = MakeBox("Upper", {0, 5, 0}, {0.3f, 1, 0.3f});
  auto& upperBody = upper.AddComponent<Rigidbody>();
  upperBody.SetIsKinematic(true);
  GameObject& lower = MakeBox("Lower", {0, 4, 0}, {0.3f, 1, 0.3f});
  auto& lowerBody = lower.AddComponent<Rigidbody>();
  lowerBody.SetIsKinematic(true);
  auto& joint = lower.AddComponent<CharacterJoint>();
  joint.SetConnectedBody(&upperBody);
  joint.SetAnchor({0, 0.5f, 0});
  Step();
  // The animation pulls the lower bone away before the fall.
  for (int i = 0; i < 10; ++i) {
    lower.transform().SetPosition(lower.transform().Position() + glm::vec3(0.05f, 0, 0));
    Step();
  }
  lowerBody.SetIsKinematic(false);
  Step();
  EXPECT_NEAR(glm::length(joint.ConnectedAnchor() - glm::vec3(0, -0.5f, 0)), 0.0f, 1e-4f);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_LT(PivotGap(lower.transform(), upper.transform(), joint), 0.05f) << "pulled back to the first pose's pivot";
}

TEST_F(RagdollTest, RagdollFallsConnectedAndReturnsToAnimation) {
  MakeBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject& zombie = GameObject::Create("Zombie");
  zombie.transform().SetPosition({0, 0, 0});
  // Bones: pelvis -> spine -> head, each with a body, a capsule and a joint to its parent bone.
  std::vector<GameObject*> bones;
  Transform* parent = &zombie.transform();
  const float heights[] = {1.0f, 1.5f, 2.0f};
  for (int i = 0; i < 3; ++i) {
    GameObject& bone = GameObject::Create("Bone" + std::to_string(i));
    bone.transform().SetParent(parent);
    bone.transform().SetPosition({0, heights[i], 0});
    auto& capsule = bone.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.15f);
    capsule.SetHeight(0.5f);
    auto& rb = bone.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    if (i > 0) {
      auto& joint = bone.AddComponent<CharacterJoint>();
      joint.SetConnectedBody(bones.back()->GetComponent<Rigidbody>());
      joint.SetAnchor({0, -0.25f, 0});
      joint.SetAxis({0, 1, 0});
    }
    bones.push_back(&bone);
    parent = &bone.transform();
  }
  std::vector<glm::vec3> start;
  for (auto* b : bones) start.push_back(b->transform().LocalPosition());

  Step(10);
  EXPECT_NEAR(bones[2]->transform().Position().y, 2.0f, 1e-5f) << "kinematic bones hold their pose";

  for (auto* b : bones) b->GetComponent<Rigidbody>()->SetIsKinematic(false);
  bones[0]->GetComponent<Rigidbody>()->AddForce({0, 2, -3}, ForceMode::Impulse);
  float worstGap = 0;
  for (int i = 0; i < 150; ++i) {
    Step();
    for (int k = 1; k < 3; ++k) {
      const auto* joint = bones[static_cast<size_t>(k)]->GetComponent<CharacterJoint>();
      worstGap = std::max(worstGap, PivotGap(bones[static_cast<size_t>(k)]->transform(),
                                             bones[static_cast<size_t>(k) - 1]->transform(), *joint));
    }
  }
  EXPECT_LT(worstGap, 0.06f);
  EXPECT_LT(bones[2]->transform().Position().y, 0.6f) << "the head lies near the ground";
  EXPECT_GT(bones[2]->transform().Position().y, 0.0f) << "and not beneath it";

  // Back to animation: kinematic again, velocities cleared, bones restored by local position.
  for (size_t i = 0; i < bones.size(); ++i) {
    auto* rb = bones[i]->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetVelocity({0, 0, 0});
    bones[i]->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    bones[i]->transform().SetLocalPosition(start[i]);
  }
  Step(5);
  EXPECT_NEAR(glm::length(bones[2]->transform().Position() - glm::vec3(0, 2, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
