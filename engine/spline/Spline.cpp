// Spline: world-space samples through the object's transform.
// Depends on BezierPath, Transform. Main thread only.
#include "engine/spline/Spline.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

SplineSample Spline::Sample(float distance) const { return ToWorld(_path.Sample(distance)); }

SplineSample Spline::SampleAt01(float t) const { return ToWorld(_path.SampleAt01(t)); }

SplineSample Spline::ToWorld(const SplineSample& local) const {
  const Transform& t = transform();
  SplineSample world;
  world.position = t.TransformPoint(local.position);
  // Through the full matrix, so a non-uniform scale bends the tangent as it bends the curve.
  const Vec3 direction = Vec3(t.LocalToWorldMatrix() * Vec4(local.tangent, 0.0f));
  world.tangent = glm::length(direction) > 0.0f ? glm::normalize(direction) : local.tangent;
  world.rotation = LookRotation(world.tangent);
  return world;
}

}  // namespace engine
