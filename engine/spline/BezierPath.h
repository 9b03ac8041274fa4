// BezierPath: a chain of cubic Bézier segments through nodes, parameterised by arc length
// through a table of cumulative lengths. Depends on engine/math. A value type in the space of
// its nodes; const members may be called from any thread, changes need exclusive access.
//
// Segment i runs from node i to node i+1 with control points
//   p0 = node[i].position
//   p1 = node[i].directionPoint                      (the outgoing tangent handle of node i)
//   p2 = 2 * node[i+1].position - node[i+1].directionPoint
//                                                    (node i+1's handle mirrored about it: the
//                                                     incoming handle)
//   p3 = node[i+1].position
// so a node's direction point says where the curve heads as it leaves the node, and the curve
// arrives at the next node heading the way that node's handle points. A direction point equal
// to its position gives the segment no handle at that end (a straight segment when both ends
// have none).
#pragma once

#include <vector>

#include "engine/math/Glm.h"

namespace engine {

// One node: where the curve passes and its tangent handle, in the path's space.
struct SplineNode {
  Vec3 position{0.0f};
  Vec3 directionPoint{0.0f};
};

// A point of the curve: position, unit tangent and the rotation looking along the tangent with
// +Y as up.
struct SplineSample {
  Vec3 position{0.0f};
  Vec3 tangent{0.0f, 0.0f, 1.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class BezierPath {
 public:
  // Sub-steps per segment of the length table; the polyline through them is within 1e-4 of the
  // true length for segments bending up to a quarter turn.
  static constexpr int kStepsPerSegment = 128;

  // Appends a node; the new segment's part of the table is built at once.
  void AddNode(const SplineNode& node);
  // Replaces a node (out of range is an error) and rebuilds the table.
  void SetNode(int index, const SplineNode& node);
  // Removes every node; Length() becomes 0.
  void Clear();
  [[nodiscard]] const std::vector<SplineNode>& Nodes() const { return _nodes; }
  [[nodiscard]] int NodeCount() const { return static_cast<int>(_nodes.size()); }

  // Arc length of the whole curve (0 with fewer than two nodes).
  [[nodiscard]] float Length() const { return _segmentStart.empty() ? 0.0f : _segmentStart.back(); }
  // The point at the arc-length distance from the first node, clamped to [0, Length()]. With no
  // node this is a logic error (add nodes first); one node gives that node.
  [[nodiscard]] SplineSample Sample(float distance) const;
  // The point at the fraction t of the length (t clamped to [0, 1]).
  [[nodiscard]] SplineSample SampleAt01(float t) const;

  // The curve of segment `segment` at its own parameter u in [0, 1] (not arc length).
  [[nodiscard]] Vec3 Evaluate(int segment, float u) const;

 private:
  struct Segment {
    Vec3 p0, p1, p2, p3;
  };
  [[nodiscard]] Segment ControlPoints(int segment) const;
  [[nodiscard]] Vec3 Tangent(const Segment& s, float u) const;
  void BuildSegmentTable(int segment);
  void Rebuild();

  std::vector<SplineNode> _nodes;
  // Arc length from the first node to the start of each segment, plus the total at the end.
  std::vector<float> _segmentStart;
  // Per segment, kStepsPerSegment + 1 cumulative lengths from the segment's start.
  std::vector<float> _stepLengths;
};

}  // namespace engine
