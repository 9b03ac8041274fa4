// Tests of the track drawn along each shipped location's rail: both rails and the sleepers
// follow the spline from its start to its end, bends included, at the track's gauge.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "content/level/LocationTemplates.h"
#include "content/level/RailTrack.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Templates.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"
#include "game/world/Location.h"
#include "tests/support/TestWorld.h"

namespace {

// Distance from the point to the nearest vertex of the mesh.
float Nearest(const engine::Mesh& mesh, const glm::vec3& point) {
  float best = std::numeric_limits<float>::infinity();
  for (const glm::vec3& v : mesh.vertices) best = std::min(best, glm::distance(v, point));
  return best;
}

const engine::Mesh& TrackMesh(const engine::Spline& rail, const char* name) {
  engine::Transform* part = rail.transform().Find(std::string("RailTrack/") + name);
  if (part == nullptr) throw std::runtime_error(std::string("no RailTrack/") + name + " under the rail");
  return *part->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
}

class RailTrackTest : public engine::testing::TestWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(RailTrackTest, RailsAndSleepersFollowTheWholeRail) {
  content::RegisterLocationTemplates();
  auto& location = engine::InstantiateAs<game::Location>(engine::TemplateRef(GetParam()));
  const engine::Spline& rail = *location.CurrentSpline();
  const engine::Mesh& rails = TrackMesh(rail, "Rails");
  const engine::Mesh& sleepers = TrackMesh(rail, "Sleepers");
  float widest = 0.0f;
  for (float d = 0.0f; d <= rail.Length(); d += 3.7f) {
    const engine::SplineSample at = rail.SampleLocal(d);
    widest = std::max(widest, std::abs(at.position.x));
    const glm::vec3 side = engine::Right(engine::LookRotation(at.tangent)) * (content::kTrackGauge * 0.5f);
    // A vertex of a rail piece lies at most half a piece (and its section) from any point of it.
    EXPECT_LT(Nearest(rails, at.position - side), 0.7f) << "left rail at " << d;
    EXPECT_LT(Nearest(rails, at.position + side), 0.7f) << "right rail at " << d;
    EXPECT_LT(Nearest(sleepers, at.position), 1.3f) << "sleeper at " << d;
  }
  EXPECT_LT(Nearest(sleepers, rail.SampleLocal(rail.Length()).position), 1.3f) << "the track reaches the rail's end";
  EXPECT_GT(widest, 2.0f) << "a rail that bends, so the track must bend with it";
}

INSTANTIATE_TEST_SUITE_P(Locations, RailTrackTest, ::testing::Values("Location1", "Location2", "Location3"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
