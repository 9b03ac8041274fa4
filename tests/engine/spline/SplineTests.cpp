// Tests of splines: arc-length sampling on straight and curved paths, clamping, several
// segments, world versus local samples, rebuilding. Depends on engine/spline, TestWorld.
// Main thread only.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/spline/Spline.h"
#include "tests/support/CaseNames.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks that sampling a spline by distance gives evenly spaced positions and matching directions
// on straight, curved and multi-segment paths. Each test puts a Spline on a new GameObject, adds
// nodes as a position plus the absolute position of the outgoing handle, then reads Length and the
// samples. No test calls a rebuild step: an edit to the nodes has to show in the next read.
// Vectors are compared per component with a tolerance, because the length of a curve is
// approximated.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct LineCase {
  float distance;
  float expectedX;
};

// A straight line of length 10 along +X; with handles on the nodes or without (then the curve's
// own parameter speeds up and slows down, which only arc-length sampling hides).
class StraightSplineTest : public testing::TestWorld, public ::testing::WithParamInterface<bool> {
 protected:
  // The incoming handle mirrors the outgoing one, so with handles the X control values are 0, 3,
  // 7, 10 and without them 0, 0, 10, 10. In the second form a quarter of the curve parameter lies
  // at X 1.56, while distance 2.5 must give X 2.5.
  Spline& MakeLine() {
    Spline& s = GameObject::Create("rail").AddComponent<Spline>();
    const float handle = GetParam() ? 3.0f : 0.0f;
    s.AddNode({0, 0, 0}, {handle, 0, 0});
    s.AddNode({10, 0, 0}, {10 + handle, 0, 0});
    return s;
  }
};

TEST_P(StraightSplineTest, SamplesAtArcLengthDistancesClampedToTheEnds) {
  Spline& spline = MakeLine();
  EXPECT_NEAR(spline.Length(), 10.0f, 1e-3f);
  // The last two cases lie outside the line: 15 is clamped to the end and -3 to the start.
  const LineCase cases[] = {{0, 0}, {2.5f, 2.5f}, {5, 5}, {7.5f, 7.5f}, {10, 10}, {15, 10}, {-3, 0}};
  for (const LineCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance);
    const SplineSample s = spline.Sample(c.distance);
    ExpectNear(s.position, {c.expectedX, 0, 0}, 1e-3f);
    // Without handles the cubic's derivative is zero at both ends, so distances 0 and 10 also
    // check that a direction is still found there.
    ExpectNear(Forward(s.rotation), {1, 0, 0}, 1e-4f);
    // Forward alone leaves the roll around the line open; this pins it.
    ExpectNear(Up(s.rotation), {0, 1, 0}, 1e-4f);
  }
  // Takes a fraction of the whole length: 0.5 of 10 is 5, and 2.0 is clamped to 1.
  ExpectNear(spline.SampleAt01(0.5f).position, {5, 0, 0}, 1e-3f);
  ExpectNear(spline.SampleAt01(2.0f).position, {10, 0, 0}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Handles, StraightSplineTest, ::testing::Bool(),
                         ::railwarden::testing::NameCasesBy([](bool value) { return value ? "True" : "False"; }));

class SplineTest : public testing::TestWorld {};

// Quarter circle of radius r from (r, 0, 0) to (0, 0, r) with the usual handle length 0.5523 r.
Spline& MakeQuarterCircle(float r) {
  Spline& s = GameObject::Create("arc").AddComponent<Spline>();
  // For radius 10 this is about 5.52, so the arc's control points are (10, 0, 0), (10, 0, 5.52),
  // (5.52, 0, 10) and (0, 0, 10).
  const float k = 0.5522847f * r;
  s.AddNode({r, 0, 0}, {r, 0, k});
  // The second node's handle points the way the curve goes on (towards -X); its mirror is the
  // incoming handle (r·k, 0, r).
  s.AddNode({0, 0, r}, {-k, 0, r});
  return s;
}

TEST_F(SplineTest, QuarterCircleLengthIsCloseToTheArc) {
  const Spline& spline = MakeQuarterCircle(10.0f);
  // About 15.71 for radius 10, so the tolerance of 1% is about 0.157.
  const float arc = 10.0f * std::numbers::pi_v<float> / 2.0f;
  EXPECT_NEAR(spline.Length(), arc, arc * 0.01f);
}

TEST_F(SplineTest, QuarterCircleSamplesAreEvenlySpacedAndOnTheCircle) {
  const Spline& spline = MakeQuarterCircle(10.0f);
  constexpr int kSteps = 50;
  const float step = spline.Length() / kSteps;
  Vec3 previous = spline.Sample(0).position;
  for (int i = 1; i <= kSteps; ++i) {
    const SplineSample s = spline.Sample(step * static_cast<float>(i));
    // The straight distance can stand in for the arc: each step is about 0.314 long, and its chord
    // is shorter by far less than the 1% allowed.
    EXPECT_NEAR(glm::length(s.position - previous), step, step * 0.01f) << "step " << i;
    EXPECT_NEAR(glm::length(s.position), 10.0f, 0.05f) << "step " << i;
    // The tangent of a circle is perpendicular to the radius.
    EXPECT_NEAR(glm::dot(Forward(s.rotation), glm::normalize(s.position)), 0.0f, 0.01f) << "step " << i;
    previous = s.position;
  }
  ExpectNear(Forward(spline.Sample(0).rotation), {0, 0, 1}, 1e-3f);
  ExpectNear(Forward(spline.Sample(spline.Length()).rotation), {-1, 0, 0}, 1e-3f);
}

TEST_F(SplineTest, SegmentsOfDifferentLengthsAreFoundByDistance) {
  Spline& spline = GameObject::Create("rail").AddComponent<Spline>();
  // Segments of length 4, 6 and 1, each handle lying on its own node. Distance 4 falls on a joint,
  // 7 is 3 into the second segment and 10.5 is halfway through the third.
  for (float z : {0.0f, 4.0f, 10.0f, 11.0f}) spline.AddNode({0, 0, z}, {0, 0, z});
  EXPECT_NEAR(spline.Length(), 11.0f, 1e-3f);
  for (float d : {1.0f, 4.0f, 7.0f, 10.5f}) ExpectNear(spline.Sample(d).position, {0, 0, d}, 1e-3f);
}

TEST_F(SplineTest, WorldSamplesGoThroughTheObjectsTransformAndLocalOnesDoNot) {
  Spline& spline = GameObject::Create("rail").AddComponent<Spline>();
  spline.AddNode({0, 0, 0}, {0, 0, 1});
  spline.AddNode({0, 0, 10}, {0, 0, 11});
  spline.transform().SetPosition({5, 2, 0});
  spline.transform().SetRotation(AngleAxis(90.0f, {0, 1, 0}));

  const SplineSample local = spline.SampleLocal(4);
  ExpectNear(local.position, {0, 0, 4}, 1e-3f);
  ExpectNear(Forward(local.rotation), {0, 0, 1}, 1e-4f);

  const SplineSample world = spline.Sample(4);
  // The turn takes local +Z to world +X, so (0, 0, 4) becomes (4, 0, 0), and adding the position
  // (5, 2, 0) gives (9, 2, 0).
  ExpectNear(world.position, {9, 2, 0}, 1e-3f);
  ExpectNear(Forward(world.rotation), {1, 0, 0}, 1e-4f);
  ExpectNear(Up(world.rotation), {0, 1, 0}, 1e-4f);
}

TEST_F(SplineTest, RemoveAllNodesThenAddingRebuildsTheCurve) {
  Spline& spline = GameObject::Create("rail").AddComponent<Spline>();
  spline.AddNode({0, 0, 0}, {0, 0, 0});
  spline.AddNode({0, 0, 10}, {0, 0, 10});
  spline.RemoveAllNodes();
  EXPECT_EQ(spline.Length(), 0.0f);
  EXPECT_THROW((void)spline.Sample(0), std::logic_error);

  spline.AddNode({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(spline.Length(), 0.0f);
  // A single node is a valid spline of length 0: every distance is clamped to that node, whereas a
  // spline with no nodes throws.
  ExpectNear(spline.Sample(3).position, {0, 0, 0}, 1e-6f);
  // The new line runs along X while the removed one ran along Z, so leftovers of the old curve
  // would show in the sample.
  spline.AddNode({4, 0, 0}, {4, 0, 0});
  EXPECT_NEAR(spline.Length(), 4.0f, 1e-3f);
  ExpectNear(spline.Sample(3).position, {3, 0, 0}, 1e-3f);
}

TEST_F(SplineTest, SetNodeRebuildsTheLengthTable) {
  Spline& spline = GameObject::Create("rail").AddComponent<Spline>();
  spline.AddNode({0, 0, 0}, {0, 0, 0});
  spline.AddNode({0, 0, 5}, {0, 0, 5});
  spline.AddNode({0, 0, 10}, {0, 0, 10});
  spline.SetNode(2, {{0, 0, 20}, {0, 0, 20}});
  EXPECT_NEAR(spline.Length(), 20.0f, 1e-3f);
  // The segments are now 5 and 15 long, so 12 is 7 into the second. A stale table would clamp it
  // to the old end at 10.
  ExpectNear(spline.Sample(12).position, {0, 0, 12}, 1e-3f);
  // Valid indices are 0 to 2; one past the last node is refused, not appended.
  EXPECT_THROW(spline.SetNode(3, {}), std::out_of_range);
}

}  // namespace
}  // namespace engine
