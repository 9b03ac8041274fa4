// BezierPath: control points, the cumulative length table and arc-length lookup.
// Depends on engine/math. Const members are read-only, so any thread may sample.
#include "engine/spline/BezierPath.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/math/Quaternion.h"

namespace engine {
namespace {

// Turns a distance along the curve into a point by searching two tables that are kept in step with
// the nodes. Adding a node measures the new segment as a polyline, storing its running lengths in
// one row and the new total in _segmentStart. Sample finds the segment, then the step inside its
// row, interpolates the curve parameter u and evaluates the cubic there. Replacing a node replays
// every node through AddNode.
constexpr float kTinyTangent = 1e-6f;
// Both ends of a segment are stored, so a row has 129 entries and segment 2 starts at index 258.
constexpr size_t kRow = BezierPath::kStepsPerSegment + 1;

}  // namespace

void BezierPath::AddNode(const SplineNode& node) {
  _nodes.push_back(node);
  if (_nodes.size() < 2) return;
  // BuildSegmentTable reads the start of its segment, so the first one needs this 0 in place.
  if (_segmentStart.empty()) _segmentStart.push_back(0.0f);
  BuildSegmentTable(NodeCount() - 2);
}

void BezierPath::SetNode(int index, const SplineNode& node) {
  if (index < 0 || index >= NodeCount())
    throw std::out_of_range(fmt::format("node index {} is outside the spline's {} nodes", index, NodeCount()));
  // A node shapes the segments on both sides and shifts every later start, hence the full rebuild.
  _nodes[static_cast<size_t>(index)] = node;
  Rebuild();
}

void BezierPath::Clear() {
  _nodes.clear();
  _segmentStart.clear();
  _stepLengths.clear();
}

void BezierPath::Rebuild() {
  // Moved out first, because Clear empties _nodes and AddNode fills it again.
  std::vector<SplineNode> nodes = std::move(_nodes);
  Clear();
  for (const SplineNode& n : nodes) AddNode(n);
}

BezierPath::Segment BezierPath::ControlPoints(int segment) const {
  const SplineNode& a = _nodes[static_cast<size_t>(segment)];
  const SplineNode& b = _nodes[static_cast<size_t>(segment) + 1];
  // A next node at x = 10 with its direction point at x = 12 gives p2 at x = 8.
  return {a.position, a.directionPoint, 2.0f * b.position - b.directionPoint, b.position};
}

Vec3 BezierPath::Evaluate(int segment, float u) const {
  const Segment s = ControlPoints(segment);
  const float v = 1.0f - u;
  return v * v * v * s.p0 + 3.0f * v * v * u * s.p1 + 3.0f * v * u * u * s.p2 + u * u * u * s.p3;
}

Vec3 BezierPath::Tangent(const Segment& s, float u) const {
  const float v = 1.0f - u;
  Vec3 d = 3.0f * (v * v * (s.p1 - s.p0) + 2.0f * v * u * (s.p2 - s.p1) + u * u * (s.p3 - s.p2));
  // Without a handle the derivative vanishes at that end; the direction the curve takes right
  // next to it is the tangent that matters for facing.
  if (glm::length(d) < kTinyTangent) d = v * (s.p2 - s.p0) + u * (s.p3 - s.p1);
  if (glm::length(d) < kTinyTangent) d = s.p3 - s.p0;
  // Reached when the points practically coincide; +Z avoids normalizing a zero vector.
  if (glm::length(d) < kTinyTangent) return {0.0f, 0.0f, 1.0f};
  return glm::normalize(d);
}

void BezierPath::BuildSegmentTable(int segment) {
  const size_t row = static_cast<size_t>(segment) * kRow;
  // Segments must be built in ascending order, as this resize cuts off any later rows.
  _stepLengths.resize(row + kRow);
  float total = 0.0f;
  Vec3 previous = Evaluate(segment, 0.0f);
  _stepLengths[row] = 0.0f;
  for (int k = 1; k <= kStepsPerSegment; ++k) {
    const Vec3 p = Evaluate(segment, static_cast<float>(k) / kStepsPerSegment);
    total += glm::length(p - previous);
    _stepLengths[row + static_cast<size_t>(k)] = total;
    previous = p;
  }
  // Drops entries past this segment's start, so the push lands at index segment + 1.
  _segmentStart.resize(static_cast<size_t>(segment) + 1);
  _segmentStart.push_back(_segmentStart[static_cast<size_t>(segment)] + total);
}

SplineSample BezierPath::Sample(float distance) const {
  if (_nodes.empty()) throw std::logic_error("the spline has no nodes; add nodes before sampling it");
  if (_nodes.size() == 1) {
    const SplineNode& n = _nodes.front();
    SplineSample one;
    one.position = n.position;
    const Vec3 d = n.directionPoint - n.position;
    if (glm::length(d) >= kTinyTangent) one.tangent = glm::normalize(d);
    one.rotation = LookRotation(one.tangent);
    return one;
  }
  const float d = std::clamp(distance, 0.0f, Length());
  const int segments = NodeCount() - 1;
  // Last segment whose start is at or before d.
  auto it = std::upper_bound(_segmentStart.begin(), _segmentStart.begin() + segments, d);
  // The search leaves out the final total, so d == Length() stays in the last segment. With starts
  // 0, 4 and total 10, d = 4 and d = 10 both give segment 1.
  const int segment = std::max(0, static_cast<int>(it - _segmentStart.begin()) - 1);
  const float within = d - _segmentStart[static_cast<size_t>(segment)];

  const auto row = _stepLengths.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(segment) * kRow);
  auto step = std::lower_bound(row, row + static_cast<std::ptrdiff_t>(kRow), within);
  // Kept when rounding puts within just past the row's last entry.
  float u = 1.0f;
  if (step == row) {
    u = 0.0f;
  } else if (step != row + static_cast<std::ptrdiff_t>(kRow)) {
    const int k = static_cast<int>(step - row);
    const float before = *(step - 1);
    const float span = *step - before;
    const float f = span > 0.0f ? (within - before) / span : 0.0f;
    // With k = 64 and f = 0.5, u is 63.5 / 128, about 0.496.
    u = (static_cast<float>(k - 1) + f) / kStepsPerSegment;
  }

  SplineSample sample;
  sample.position = Evaluate(segment, u);
  sample.tangent = Tangent(ControlPoints(segment), u);
  sample.rotation = LookRotation(sample.tangent);
  return sample;
}

SplineSample BezierPath::SampleAt01(float t) const { return Sample(std::clamp(t, 0.0f, 1.0f) * Length()); }

}  // namespace engine
