// Tests of the virtual-camera rig: choice of the live camera by priority and enable order,
// follow and look-at, eased blends that end on the target, and cuts.
// Depends on engine/camera, engine/render Camera, TestWorld. Main thread only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraRigTest : public testing::TestWorld {
 protected:
  CameraRigTest() {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag(Camera::kMainCameraTag);
    camera = &go.AddComponent<Camera>();
    brain = &go.AddComponent<CameraBrain>();
    brain->SetDefaultBlend(0.0f);
  }

  VirtualCamera& MakeCamera(const std::string& name, int priority, const Vec3& position = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    VirtualCamera& v = go.AddComponent<VirtualCamera>();
    v.SetPriority(priority);
    return v;
  }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

// One case of live-camera choice: three cameras made in order a, b, c with the priorities,
// then the actions, then the expected live camera.
struct ChoiceCase {
  std::string name;
  int priorities[3];
  std::vector<std::string> actions;  // "disable x", "enable x", "deactivate x", "activate x", "priority x N"
  char expected;
};

class CameraChoiceTest : public CameraRigTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CameraChoiceTest, LiveCameraIsTheHighestPriorityThenTheMostRecentlyEnabled) {
  const ChoiceCase& c = GetParam();
  VirtualCamera* cams[3] = {&MakeCamera("a", c.priorities[0], {1, 0, 0}), &MakeCamera("b", c.priorities[1], {2, 0, 0}),
                            &MakeCamera("c", c.priorities[2], {3, 0, 0})};
  Step();
  for (const std::string& action : c.actions) {
    const size_t space = action.find(' ');
    const std::string verb = action.substr(0, space);
    VirtualCamera& target = *cams[action[space + 1] - 'a'];
    if (verb == "disable") target.SetEnabled(false);
    if (verb == "enable") target.SetEnabled(true);
    if (verb == "deactivate") target.gameObject().SetActive(false);
    if (verb == "activate") target.gameObject().SetActive(true);
    if (verb == "priority") target.SetPriority(std::stoi(action.substr(space + 3)));
  }
  Step();
  VirtualCamera* expected = cams[c.expected - 'a'];
  EXPECT_EQ(brain->ActiveVirtualCamera().Get(), expected);
  ExpectNear(brain->transform().Position(), expected->transform().Position());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraChoiceTest,
    ::testing::Values(ChoiceCase{"HighestPriority", {10, 12, 11}, {}, 'b'},
                      ChoiceCase{"TieGoesToTheLastEnabled", {10, 10, 10}, {}, 'c'},
                      ChoiceCase{"ReEnablingMakesMostRecent", {10, 10, 10}, {"disable a", "enable a"}, 'a'},
                      ChoiceCase{"ReactivatedObjectCountsAsEnabled", {10, 10, 9}, {"deactivate b", "activate b"}, 'b'},
                      ChoiceCase{"DisabledCameraIsSkipped", {10, 20, 10}, {"disable b"}, 'c'},
                      ChoiceCase{"InactiveObjectIsSkipped", {10, 20, 10}, {"deactivate b"}, 'c'},
                      ChoiceCase{"PriorityChangeSwitches", {10, 11, 10}, {"priority a 12"}, 'a'},
                      ChoiceCase{"PriorityChangeKeepsEnableOrder", {10, 11, 10}, {"priority b 10"}, 'c'}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(CameraRigTest, LiveCameraFollowsWithAWorldOffsetAndLooksAtItsTarget) {
  Transform& car = GameObject::Create("car").transform();
  car.SetPosition({5, 0, 20});
  VirtualCamera& v = MakeCamera("third person", 11);
  v.SetFollow(&car);
  v.SetLookAt(&car);
  v.SetFollowOffset({0, 3, -4});
  v.SetFieldOfView(50.0f);
  Step();
  ExpectNear(brain->transform().Position(), {5, 3, 16});
  ExpectNear(brain->transform().Forward(), glm::normalize(Vec3(0, -3, 4)));
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);

  car.SetPosition({5, 0, 30});
  Step();
  ExpectNear(brain->transform().Position(), {5, 3, 26});
}

TEST_F(CameraRigTest, TargetLocalOffsetTurnsWithTheTarget) {
  Transform& car = GameObject::Create("car").transform();
  car.SetRotation(AngleAxis(90.0f, {0, 1, 0}));  // the car faces +X
  VirtualCamera& v = MakeCamera("chase", 11);
  v.SetFollow(&car);
  v.SetOffsetSpace(FollowOffsetSpace::TargetLocal);
  v.SetFollowOffset({0, 2, -5});  // behind and above the car
  Step();
  ExpectNear(brain->transform().Position(), {-5, 2, 0});
}

TEST_F(CameraRigTest, BlendEasesFromThePreviousCameraAndEndsOnTheTarget) {
  brain->SetDefaultBlend(0.5f);
  VirtualCamera& a = MakeCamera("a", 11, {0, 0, 0});
  a.SetFieldOfView(40.0f);
  VirtualCamera& b = MakeCamera("b", 10, {10, 0, 0});
  b.SetFieldOfView(80.0f);
  Step();
  ExpectNear(brain->transform().Position(), {0, 0, 0});  // the first view is a cut

  b.SetPriority(12);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera().Get(), &b);
  EXPECT_TRUE(brain->IsBlending());
  const float early = brain->transform().Position().x;
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 10.0f * (1.0f / 30.0f));  // eased in: slower than a linear blend at first

  Step(14);  // 15 of 30 frames: halfway in time is halfway in space for a symmetric ease
  EXPECT_NEAR(brain->transform().Position().x, 5.0f, 0.05f);
  EXPECT_NEAR(camera->fieldOfView(), 60.0f, 0.5f);
  EXPECT_TRUE(brain->IsBlending());

  Step(15);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(brain->transform().Position(), {10, 0, 0});
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 80.0f);
}

TEST_F(CameraRigTest, ZeroBlendCutsAtOnce) {
  VirtualCamera& a = MakeCamera("a", 11, {0, 0, 0});
  VirtualCamera& b = MakeCamera("b", 10, {10, 0, 0});
  (void)a;
  Step();
  b.SetPriority(12);
  Step();
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(brain->transform().Position(), {10, 0, 0});
}

TEST_F(CameraRigTest, BlendInterruptedMidwayStartsFromTheViewShown) {
  brain->SetDefaultBlend(1.0f);
  VirtualCamera& a = MakeCamera("a", 11, {0, 0, 0});
  VirtualCamera& b = MakeCamera("b", 10, {10, 0, 0});
  Step();
  b.SetPriority(12);
  Step(30);
  const Vec3 shown = brain->transform().Position();
  ASSERT_GT(shown.x, 1.0f);
  a.SetPriority(13);  // back to a before the blend ends
  Step();
  EXPECT_TRUE(brain->IsBlending());
  // No jump back to b's end or a's start: the new blend begins where the view was.
  EXPECT_NEAR(brain->transform().Position().x, shown.x, 0.2f);
  Step(60);
  ExpectNear(brain->transform().Position(), {0, 0, 0});
}

}  // namespace
}  // namespace engine
