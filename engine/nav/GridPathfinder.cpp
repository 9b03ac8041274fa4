// GridPathfinder: the A* search with stamped scratch arrays (no clearing between searches)
// and a binary heap with lazy deletion. Depends on GridGraph. One instance per thread.
#include "engine/nav/GridPathfinder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace engine {
namespace {

constexpr float kSqrt2 = 1.41421356f;

struct Step {
  int dx;
  int dz;
};
// Straight steps first, then diagonals: the order only matters for ties, which it fixes.
constexpr std::array<Step, 8> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

float Octile(GridCoord a, GridCoord b, float nodeSize) {
  const float dx = static_cast<float>(std::abs(a.x - b.x));
  const float dz = static_cast<float>(std::abs(a.z - b.z));
  return nodeSize * (std::max(dx, dz) + (kSqrt2 - 1.0f) * std::min(dx, dz));
}

}  // namespace

void GridPathfinder::Prepare(int nodeCount) {
  const size_t n = static_cast<size_t>(nodeCount);
  if (_g.size() < n) {
    _g.resize(n);
    _parent.resize(n);
    _seen.resize(n, 0);
    _closed.resize(n, 0);
  }
  if (++_stamp == 0) {
    // The stamp wrapped: old marks could look current, so clear them once.
    std::fill(_seen.begin(), _seen.end(), 0);
    std::fill(_closed.begin(), _closed.end(), 0);
    _stamp = 1;
  }
  _open.clear();
  _expanded = 0;
}

void GridPathfinder::FindPath(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path) {
  path.startPoint = start;
  path.endPoint = end;
  path.vectorPath.clear();
  path.nodes.clear();
  path.error = false;
  path.errorLog.clear();

  const std::optional<GridCoord> from = graph.NearestWalkableNode(start);
  const std::optional<GridCoord> to = graph.NearestWalkableNode(end);
  if (!from || !to) {
    path.error = true;
    path.errorLog = graph.NodeCount() == 0 ? "the grid graph has no nodes; set its dimensions and scan it"
                                           : "the grid graph has no walkable node; check its obstacle mask";
    return;
  }

  Prepare(graph.NodeCount());
  const auto worse = [](const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.index > b.index;
  };
  const int width = graph.Width();
  const int goal = graph.Index(*to);
  const int origin = graph.Index(*from);
  const float nodeSize = graph.NodeSize();

  _g[static_cast<size_t>(origin)] = 0.0f;
  _parent[static_cast<size_t>(origin)] = -1;
  _seen[static_cast<size_t>(origin)] = _stamp;
  const float h0 = Octile(*from, *to, nodeSize);
  _open.push_back({h0, h0, origin});

  bool found = false;
  while (!_open.empty()) {
    std::pop_heap(_open.begin(), _open.end(), worse);
    const OpenEntry current = _open.back();
    _open.pop_back();
    const size_t ci = static_cast<size_t>(current.index);
    if (_closed[ci] == _stamp) continue;  // a stale entry of a node reached more cheaply since
    _closed[ci] = _stamp;
    ++_expanded;
    if (current.index == goal) {
      found = true;
      break;
    }
    const GridCoord c{current.index % width, current.index / width};
    for (const Step& s : kSteps) {
      const GridCoord n{c.x + s.dx, c.z + s.dz};
      if (!graph.Contains(n)) continue;
      const int ni = graph.Index(n);
      if (!graph.IsWalkableIndex(ni) || _closed[static_cast<size_t>(ni)] == _stamp) continue;
      const bool diagonal = s.dx != 0 && s.dz != 0;
      if (diagonal && (!graph.IsWalkableIndex(graph.Index({c.x + s.dx, c.z})) ||
                       !graph.IsWalkableIndex(graph.Index({c.x, c.z + s.dz}))))
        continue;
      const float g = _g[ci] + (diagonal ? kSqrt2 : 1.0f) * nodeSize;
      const size_t nu = static_cast<size_t>(ni);
      if (_seen[nu] == _stamp && g >= _g[nu]) continue;
      _seen[nu] = _stamp;
      _g[nu] = g;
      _parent[nu] = current.index;
      const float h = Octile(n, *to, nodeSize);
      _open.push_back({g + h, h, ni});
      std::push_heap(_open.begin(), _open.end(), worse);
    }
  }

  if (!found) {
    path.error = true;
    path.errorLog = fmt::format(
        "no path from node ({}, {}) to node ({}, {}): the end is walled off from the start (searched {} nodes)",
        from->x, from->z, to->x, to->z, _expanded);
    return;
  }
  for (int i = goal; i != -1; i = _parent[static_cast<size_t>(i)]) path.nodes.push_back(graph.Coord(i));
  std::reverse(path.nodes.begin(), path.nodes.end());
  path.vectorPath.reserve(path.nodes.size());
  for (const GridCoord& node : path.nodes) path.vectorPath.push_back(graph.NodePosition(node));
}

}  // namespace engine
