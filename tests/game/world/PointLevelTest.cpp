// Tests of the rail marker: its distance clamped to the rail it sits on, and the edit-time
// placement that first finds the parent's rail, then moves onto the rail's local sample.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "game/world/PointLevel.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Builds one bent rail and markers that are either loose or children of it, since a marker can
// learn its rail from SetSpline or from its parent.
class PointLevelTest : public engine::testing::TestWorld {
 protected:
  // A rail of length 100 along the rail object's +z, the object away from the origin.
  engine::Spline& MakeRail() {
    engine::GameObject& go = engine::GameObject::Create("Rail");
    // The offset keeps the rail's local space apart from world space, so placing a marker by a
    // world sample would be off by (10, 0, 5).
    go.transform().SetPosition({10.0f, 0.0f, 5.0f});
    auto& rail = go.AddComponent<engine::Spline>();
    rail.AddNode({0, 0, 0}, {0, 0, 0});
    rail.AddNode({0, 0, 60}, {0, 0, 60});
    // The last stretch leaves the z axis, so position and rotation depend on the distance there.
    // Tests ask the rail for its length instead of assuming a number.
    rail.AddNode({30, 0, 100}, {30, 0, 100});
    return rail;
  }
  PointLevel& MakeMarker(engine::Transform* parent) {
    engine::GameObject& go = engine::GameObject::Create("Marker");
    if (parent != nullptr) go.transform().SetParent(parent, false);
    return go.AddComponent<PointLevel>();
  }
};

struct ClampCase {
  float value;
  float onRail;   // expected with the rail known
  float offRail;  // expected without any rail
};

class PointLevelClampTest : public PointLevelTest, public ::testing::WithParamInterface<ClampCase> {};

// The same value goes to three markers: one given the rail, one that only has it as parent, and
// one with neither. At 5000 the first two stop at the rail's length and the third keeps 5000,
// while -5 becomes 0 for all three, so the lower bound needs no rail.
TEST_P(PointLevelClampTest, DistanceStaysOnTheRail) {
  const ClampCase c = GetParam();
  engine::Spline& rail = MakeRail();
  const float length = rail.Length();

  PointLevel& set = MakeMarker(nullptr);
  set.SetSpline(&rail);
  set.SetCurrentProgress(c.value);
  EXPECT_FLOAT_EQ(set.CurrentProgress(), c.onRail < 0 ? length : c.onRail);

  PointLevel& child = MakeMarker(&rail.transform());
  child.SetCurrentProgress(c.value);
  EXPECT_FLOAT_EQ(child.CurrentProgress(), c.onRail < 0 ? length : c.onRail) << "the parent's rail bounds it too";

  PointLevel& loose = MakeMarker(nullptr);
  loose.SetCurrentProgress(c.value);
  EXPECT_FLOAT_EQ(loose.CurrentProgress(), c.offRail);
}

// onRail -1 stands for the rail's length.
INSTANTIATE_TEST_SUITE_P(
    PointLevelValues, PointLevelClampTest,
    ::testing::Values(ClampCase{-5.0f, 0.0f, 0.0f}, ClampCase{42.0f, 42.0f, 42.0f}, ClampCase{5000.0f, -1.0f, 5000.0f}),
    ::railwarden::testing::NameCasesBy([](const auto& c) { return fmt::format("Value {}", c.value); }));

TEST_F(PointLevelTest, FirstSnapTakesTheParentsRailThenTheNextMovesOntoIt) {
  engine::Spline& rail = MakeRail();
  PointLevel& marker = MakeMarker(&rail.transform());
  // 80 lies past the node at z = 60, on the bent stretch.
  marker.SetCurrentProgress(80.0f);
  marker.SnapToRail();
  EXPECT_EQ(marker.Spline(), &rail);
  EXPECT_EQ(marker.transform().LocalPosition(), glm::vec3(0.0f)) << "taking the rail is that step's only work";

  marker.SnapToRail();
  const engine::SplineSample sample = rail.SampleLocal(80.0f);
  EXPECT_EQ(marker.transform().LocalPosition(), sample.position);
  // A dot product of 1 means the same unit quaternion. Comparing this way tolerates rounding that
  // an exact comparison would not.
  EXPECT_NEAR(glm::dot(marker.transform().LocalRotation(), sample.rotation), 1.0f, 1e-5f);
  EXPECT_GT(sample.position.x, 1.0f) << "the sample lies on the bent part, so a wrong distance shows";
}

TEST_F(PointLevelTest, MarkerWithoutParentStaysPut) {
  engine::Spline& rail = MakeRail();
  PointLevel& marker = MakeMarker(nullptr);
  marker.transform().SetLocalPosition({1, 2, 3});
  // The rail is known here, so the missing parent is the only reason for the snap to do nothing.
  marker.SetSpline(&rail);
  marker.SetCurrentProgress(50.0f);
  marker.SnapToRail();
  EXPECT_EQ(marker.transform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(PointLevelTest, PlayFramesLeaveTheMarkerAlone) {
  engine::Spline& rail = MakeRail();
  PointLevel& marker = MakeMarker(&rail.transform());
  // Everything a snap needs is set, so a single one during the frames would move the marker to z =
  // 30. Staying at zero shows that placement is left to explicit calls.
  marker.SetSpline(&rail);
  marker.SetCurrentProgress(30.0f);
  Step(3);
  EXPECT_EQ(marker.transform().LocalPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace game
