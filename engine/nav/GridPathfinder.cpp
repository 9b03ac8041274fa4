// GridPathfinder: the A* search over flat per-node state stamped by search (no clearing
// between searches), an index heap with decrease-key, and the paths read off the parent chains.
// Depends on GridGraph. One instance per thread.
#include "engine/nav/GridPathfinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace engine {
namespace {

// Costs in units of 2^-32 node: exact integer sums, so two routes of equal length compare
// equal and ties are broken by rule, not by rounding. A diagonal's rounding error stays far
// below the smallest difference between two distinct route lengths on any grid that fits.
constexpr int64_t kStraight = int64_t{1} << 32;
const int64_t kDiagonal = std::llround(std::sqrt(2.0) * static_cast<double>(kStraight));

int64_t StepCost(int step) {
  return GridGraph::kStepX[step] != 0 && GridGraph::kStepZ[step] != 0 ? kDiagonal : kStraight;
}

// Octile distance from (x, z) to the box [x0, x1] × [z0, z1] (zero inside it).
int64_t BoxEstimate(int x, int z, int x0, int z0, int x1, int z1) {
  const int64_t dx = std::max({x0 - x, 0, x - x1});
  const int64_t dz = std::max({z0 - z, 0, z - z1});
  return std::max(dx, dz) * kStraight + std::min(dx, dz) * (kDiagonal - kStraight);
}

}  // namespace

void GridPathfinder::Prepare(const GridGraph& graph) {
  const size_t n = static_cast<size_t>(graph.NodeCount());
  if (_nodes.size() < n) {
    _nodes.resize(n, NodeState{0, -1, -1, 0, 0});
    _goalMark.resize(n, 0);
  }
  if (++_stamp == 0) {
    // The stamp wrapped: old marks could look current, so clear them once.
    for (NodeState& node : _nodes) node.seen = node.closed = 0;
    std::fill(_goalMark.begin(), _goalMark.end(), 0);
    _stamp = 1;
  }
  _heap.clear();
  _expanded = 0;
}

namespace {

// Lower f first; at equal f the lower estimate (the higher g) is nearer the goal; then index.
bool Before(int64_t fa, int64_t ga, int32_t na, int64_t fb, int64_t gb, int32_t nb) {
  if (fa != fb) return fa < fb;
  if (ga != gb) return ga > gb;
  return na < nb;
}

}  // namespace

void GridPathfinder::HeapSiftUp(int pos) {
  const OpenEntry entry = _heap[static_cast<size_t>(pos)];
  while (pos > 0) {
    const int up = (pos - 1) / 2;
    const OpenEntry& other = _heap[static_cast<size_t>(up)];
    if (!Before(entry.f, entry.g, entry.node, other.f, other.g, other.node)) break;
    _nodes[static_cast<size_t>(other.node)].heapPos = pos;
    _heap[static_cast<size_t>(pos)] = other;
    pos = up;
  }
  _heap[static_cast<size_t>(pos)] = entry;
  _nodes[static_cast<size_t>(entry.node)].heapPos = pos;
}

void GridPathfinder::HeapPush(const OpenEntry& entry) {
  _heap.push_back(entry);
  HeapSiftUp(static_cast<int>(_heap.size()) - 1);
}

GridPathfinder::OpenEntry GridPathfinder::HeapPop() {
  const OpenEntry top = _heap.front();
  const OpenEntry last = _heap.back();
  _heap.pop_back();
  const int size = static_cast<int>(_heap.size());
  if (size > 0) {
    int pos = 0;
    for (;;) {
      int child = 2 * pos + 1;
      if (child >= size) break;
      const OpenEntry* c = &_heap[static_cast<size_t>(child)];
      if (child + 1 < size) {
        const OpenEntry& right = _heap[static_cast<size_t>(child + 1)];
        if (Before(right.f, right.g, right.node, c->f, c->g, c->node)) {
          ++child;
          c = &right;
        }
      }
      if (!Before(c->f, c->g, c->node, last.f, last.g, last.node)) break;
      _nodes[static_cast<size_t>(c->node)].heapPos = pos;
      _heap[static_cast<size_t>(pos)] = *c;
      pos = child;
    }
    _heap[static_cast<size_t>(pos)] = last;
    _nodes[static_cast<size_t>(last.node)].heapPos = pos;
  }
  return top;
}

bool GridPathfinder::Search(const GridGraph& graph, int origin, std::span<const int> goals) {
  Prepare(graph);
  const int width = graph.Width();
  int remaining = 0;
  int bx0 = std::numeric_limits<int>::max();
  int bz0 = bx0;
  int bx1 = std::numeric_limits<int>::min();
  int bz1 = bx1;
  for (const int goal : goals) {
    uint32_t& mark = _goalMark[static_cast<size_t>(goal)];
    if (mark == _stamp) continue;
    mark = _stamp;
    ++remaining;
    const GridCoord c = graph.Coord(goal);
    bx0 = std::min(bx0, c.x);
    bx1 = std::max(bx1, c.x);
    bz0 = std::min(bz0, c.z);
    bz1 = std::max(bz1, c.z);
  }
  if (remaining == 0) return true;

  std::array<int, GridGraph::kStepCount> offsets{};
  std::array<int64_t, GridGraph::kStepCount> costs{};
  for (int i = 0; i < GridGraph::kStepCount; ++i) {
    offsets[static_cast<size_t>(i)] = GridGraph::kStepX[i] + GridGraph::kStepZ[i] * width;
    costs[static_cast<size_t>(i)] = StepCost(i);
  }

  const GridCoord o = graph.Coord(origin);
  NodeState& start = _nodes[static_cast<size_t>(origin)];
  start.g = 0;
  start.parent = -1;
  start.seen = _stamp;
  HeapPush({BoxEstimate(o.x, o.z, bx0, bz0, bx1, bz1), 0, origin});

  while (!_heap.empty()) {
    const OpenEntry top = HeapPop();
    const int current = top.node;
    NodeState& cs = _nodes[static_cast<size_t>(current)];
    cs.closed = _stamp;
    ++_expanded;
    if (_goalMark[static_cast<size_t>(current)] == _stamp && --remaining == 0) return true;
    const int cx = current % width;
    const int cz = current / width;
    for (unsigned mask = graph.StepMask(current); mask != 0; mask &= mask - 1) {
      const int step = std::countr_zero(mask);
      const int next = current + offsets[static_cast<size_t>(step)];
      NodeState& ns = _nodes[static_cast<size_t>(next)];
      if (ns.closed == _stamp) continue;
      const int64_t g = top.g + costs[static_cast<size_t>(step)];
      if (ns.seen == _stamp) {
        if (g >= ns.g) continue;
        // A cheaper way to an open node: its estimate stays, so f drops as much as g.
        OpenEntry& open = _heap[static_cast<size_t>(ns.heapPos)];
        open.f -= open.g - g;
        open.g = g;
        ns.g = g;
        ns.parent = current;
        HeapSiftUp(ns.heapPos);
        continue;
      }
      ns.seen = _stamp;
      ns.g = g;
      ns.parent = current;
      HeapPush(
          {g + BoxEstimate(cx + GridGraph::kStepX[step], cz + GridGraph::kStepZ[step], bx0, bz0, bx1, bz1), g, next});
    }
  }
  return false;
}

void GridPathfinder::Fail(GridCoord from, GridCoord to, int expanded, Path& path) {
  path.error = true;
  path.errorLog = fmt::format(
      "no path from node ({}, {}) to node ({}, {}): the end is walled off from the start (searched {} nodes)", from.x,
      from.z, to.x, to.z, expanded);
}

void GridPathfinder::FindPath(const GridGraph& graph, const Vec3& start, const Vec3& end, Path& path) {
  path.startPoint = start;
  path.endPoint = end;
  const std::optional<GridCoord> from = graph.NearestWalkableNode(start);
  const std::optional<GridCoord> to = graph.NearestWalkableNode(end);
  if (!from || !to) {
    path.vectorPath.clear();
    path.nodes.clear();
    path.error = true;
    path.errorLog = graph.NodeCount() == 0 ? "the grid graph has no nodes; set its dimensions and scan it"
                                           : "the grid graph has no walkable node; check its obstacle mask";
    return;
  }
  FindPath(graph, *from, *to, path);
}

void GridPathfinder::FindPath(const GridGraph& graph, GridCoord from, GridCoord to, Path& path) {
  path.vectorPath.clear();
  path.nodes.clear();
  path.error = false;
  path.errorLog.clear();
  const int goal = graph.Index(to);
  if (!Search(graph, graph.Index(from), std::span<const int>(&goal, 1))) {
    Fail(from, to, _expanded, path);
    return;
  }
  for (int i = goal; i != -1; i = _nodes[static_cast<size_t>(i)].parent) path.nodes.push_back(graph.Coord(i));
  std::reverse(path.nodes.begin(), path.nodes.end());
  path.vectorPath.reserve(path.nodes.size());
  for (const GridCoord& node : path.nodes) path.vectorPath.push_back(graph.NodePosition(node));
}

void GridPathfinder::FindPathsTo(const GridGraph& graph, std::span<const GridCoord> from, GridCoord to,
                                 std::span<Path* const> paths) {
  if (from.size() != paths.size())
    throw std::invalid_argument(
        fmt::format("FindPathsTo got {} starts for {} paths; pass one path per start", from.size(), paths.size()));
  _goals.clear();
  for (const GridCoord& node : from) _goals.push_back(graph.Index(node));
  // The search runs from the common end, so each start's parent chain already leads to it.
  Search(graph, graph.Index(to), _goals);
  for (size_t k = 0; k < from.size(); ++k) {
    Path& path = *paths[k];
    path.vectorPath.clear();
    path.nodes.clear();
    path.error = false;
    path.errorLog.clear();
    const int first = _goals[k];
    if (!Expanded(first)) {
      Fail(from[k], to, _expanded, path);
      continue;
    }
    for (int i = first; i != -1; i = _nodes[static_cast<size_t>(i)].parent) path.nodes.push_back(graph.Coord(i));
    path.vectorPath.reserve(path.nodes.size());
    for (const GridCoord& node : path.nodes) path.vectorPath.push_back(graph.NodePosition(node));
  }
}

}  // namespace engine
