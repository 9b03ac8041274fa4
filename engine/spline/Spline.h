// Spline: a component holding a BezierPath whose nodes are local to the component's object;
// answers length and samples along it. Depends on BezierPath, engine/core Transform.
// Main thread only.
//
// Spaces: nodes and the length are in the object's local space (arc length is measured there,
// so it equals world distance only when the object is not scaled). Sample and SampleAt01 give
// world-space results, computed through the object's transform at the time of the call; the
// *Local variants give the local-space curve. A sample's rotation looks along the tangent with
// world +Y as up (local +Y for the local variants).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/spline/BezierPath.h"

namespace engine {

class Spline : public Component {
 public:
  // Appends a node (local to this object); the length table grows with it.
  void AddNode(const SplineNode& node) { _path.AddNode(node); }
  void AddNode(const Vec3& position, const Vec3& directionPoint) { _path.AddNode({position, directionPoint}); }
  // Replaces a node and rebuilds; out of range is an error.
  void SetNode(int index, const SplineNode& node) { _path.SetNode(index, node); }
  // Removes every node; add nodes again to rebuild the curve.
  void RemoveAllNodes() { _path.Clear(); }
  [[nodiscard]] const std::vector<SplineNode>& Nodes() const { return _path.Nodes(); }
  [[nodiscard]] int NodeCount() const { return _path.NodeCount(); }

  // Total arc length in local units.
  [[nodiscard]] float Length() const { return _path.Length(); }

  // World-space point at the arc-length distance, clamped to [0, Length()].
  [[nodiscard]] SplineSample Sample(float distance) const;
  // World-space point at the fraction t of the length, t clamped to [0, 1].
  [[nodiscard]] SplineSample SampleAt01(float t) const;
  // Local-space point at the arc-length distance, clamped to [0, Length()].
  [[nodiscard]] SplineSample SampleLocal(float distance) const { return _path.Sample(distance); }
  // Local-space point at the fraction t of the length, t clamped to [0, 1].
  [[nodiscard]] SplineSample SampleLocalAt01(float t) const { return _path.SampleAt01(t); }

  // The curve itself, for code that samples without the object's transform.
  [[nodiscard]] const BezierPath& Path() const { return _path; }

 private:
  [[nodiscard]] SplineSample ToWorld(const SplineSample& local) const;

  BezierPath _path;
};

}  // namespace engine
