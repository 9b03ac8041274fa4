// GridPathfinder: the jump-point A* search over flat per-node state stamped by search (no
// clearing between searches), an index heap with decrease-key, and the paths read off the
// parent chains with the lines between jump points filled in.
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

// Costs in units of 2^-24 node: exact integer sums, so two routes of equal length compare
// equal and ties are broken by rule, not by rounding. A diagonal's rounding error stays below
// the smallest difference between two distinct route lengths for routes of up to thousands of
// diagonal steps, and costs fit the 48 bits of a heap key on any grid the graph accepts.
constexpr int64_t kStraight = int64_t{1} << 24;
const int64_t kDiagonal = std::llround(std::sqrt(2.0) * static_cast<double>(kStraight));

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
  if (_rowGoal.size() < static_cast<size_t>(graph.Depth())) _rowGoal.resize(static_cast<size_t>(graph.Depth()), 0);
  if (_columnGoal.size() < static_cast<size_t>(graph.Width()))
    _columnGoal.resize(static_cast<size_t>(graph.Width()), 0);
  if (++_stamp == 0) {
    // The stamp wrapped: old marks could look current, so clear them once.
    for (NodeState& node : _nodes) node.seen = node.closed = 0;
    std::fill(_goalMark.begin(), _goalMark.end(), 0);
    std::fill(_rowGoal.begin(), _rowGoal.end(), 0);
    std::fill(_columnGoal.begin(), _columnGoal.end(), 0);
    _stamp = 1;
  }
  _heap.clear();
  _expanded = 0;
}

namespace {

constexpr int kKeyBits = 48;
constexpr uint64_t kKeyMask = (uint64_t{1} << kKeyBits) - 1;

}  // namespace

// f and g stay below 2^48 (see the costs above), the node index below 2^31.
static_assert(sizeof(int32_t) * 8 + 2 * kKeyBits == 128);

void GridPathfinder::HeapSiftUp(int pos) {
  const OpenKey key = _heap[static_cast<size_t>(pos)];
  while (pos > 0) {
    const int up = (pos - 1) / 2;
    const OpenKey other = _heap[static_cast<size_t>(up)];
    if (!(key < other)) break;
    _nodes[static_cast<size_t>(static_cast<uint32_t>(other))].heapPos = pos;
    _heap[static_cast<size_t>(pos)] = other;
    pos = up;
  }
  _heap[static_cast<size_t>(pos)] = key;
  _nodes[static_cast<size_t>(static_cast<uint32_t>(key))].heapPos = pos;
}

void GridPathfinder::HeapPush(OpenKey key) {
  _heap.push_back(key);
  HeapSiftUp(static_cast<int>(_heap.size()) - 1);
}

int GridPathfinder::HeapPop() {
  const OpenKey top = _heap.front();
  const OpenKey last = _heap.back();
  _heap.pop_back();
  const int size = static_cast<int>(_heap.size());
  if (size > 0) {
    int pos = 0;
    for (;;) {
      int child = 2 * pos + 1;
      if (child >= size) break;
      OpenKey c = _heap[static_cast<size_t>(child)];
      if (child + 1 < size) {
        const OpenKey right = _heap[static_cast<size_t>(child + 1)];
        const bool takeRight = right < c;
        child += takeRight ? 1 : 0;
        c = takeRight ? right : c;
      }
      if (!(c < last)) break;
      _nodes[static_cast<size_t>(static_cast<uint32_t>(c))].heapPos = pos;
      _heap[static_cast<size_t>(pos)] = c;
      pos = child;
    }
    _heap[static_cast<size_t>(pos)] = last;
    _nodes[static_cast<size_t>(static_cast<uint32_t>(last))].heapPos = pos;
  }
  return static_cast<int>(static_cast<uint32_t>(top));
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
    _rowGoal[static_cast<size_t>(c.z)] = _stamp;
    _columnGoal[static_cast<size_t>(c.x)] = _stamp;
    bx0 = std::min(bx0, c.x);
    bx1 = std::max(bx1, c.x);
    bz0 = std::min(bz0, c.z);
    bz1 = std::max(bz1, c.z);
  }
  if (remaining == 0) return true;

  const uint8_t* const walkable = graph.PaddedWalkable();
  const int stride = graph.PaddedStride();
  const auto cell = [&](int x, int z) { return walkable + (z + 1) * stride + (x + 1); };
  const auto free = [&](int x, int z) { return *cell(x, z) != 0; };
  const uint32_t* const goalMark = _goalMark.data();
  const uint32_t stamp = _stamp;
  // Jumps: from the node just stepped onto, walk on in the step's direction until a node that
  // a shortest path may turn at (a goal, or a node with a neighbour that only a turn here
  // reaches as cheaply), or a wall (-1). Only those nodes enter the open list; the walk
  // between two of them is a straight or diagonal line, filled in when the path is read.
  // Straight walks read the padded grid, whose border stops them without bounds checks.
  const uint32_t* const rowGoal = _rowGoal.data();
  const uint32_t* const columnGoal = _columnGoal.data();
  // A straight walk looks its end up in the graph's line table, and reads the nodes on the
  // way only when a goal lies on that row or column.
  const auto jumpStraight = [&](int x, int z, int dx, int dz) {
    if (*cell(x, z) == 0) return -1;
    const int node = z * width + x;
    const int32_t t = graph.StraightJump(dx > 0 ? 0 : dx < 0 ? 1 : dz > 0 ? 2 : 3, node);
    const int nodeStep = dx + dz * width;
    if (dx != 0 ? rowGoal[z] == stamp : columnGoal[x] == stamp) {
      const int last = t >= 0 ? t : -2 - t;
      for (int k = 0, m = node; k <= last; ++k, m += nodeStep)
        if (goalMark[m] == stamp) return m;
    }
    return t >= 0 ? node + t * nodeStep : -1;
  };
  const auto jump = [&](int x, int z, int dx, int dz) {
    if (dx == 0 || dz == 0) return jumpStraight(x, z, dx, dz);
    const uint8_t* p = cell(x, z);
    const int alongZ = dz * stride;
    for (;; p += dx + alongZ, x += dx, z += dz) {
      if (*p == 0) return -1;
      const int node = z * width + x;
      if (goalMark[node] == stamp) return node;
      if (jumpStraight(x + dx, z, dx, 0) != -1 || jumpStraight(x, z + dz, 0, dz) != -1) return node;
      // A diagonal step never cuts a corner.
      if (p[dx] == 0 || p[alongZ] == 0) return -1;
    }
  };
  const auto key = [](int64_t f, int64_t g, int node) {
    return (static_cast<OpenKey>(static_cast<uint64_t>(f)) << (128 - kKeyBits)) |
           (static_cast<OpenKey>(kKeyMask - static_cast<uint64_t>(g)) << 32) | static_cast<uint32_t>(node);
  };

  const GridCoord o = graph.Coord(origin);
  NodeState& start = _nodes[static_cast<size_t>(origin)];
  start.g = 0;
  start.parent = -1;
  start.seen = _stamp;
  HeapPush(key(BoxEstimate(o.x, o.z, bx0, bz0, bx1, bz1), 0, origin));

  std::array<int, GridGraph::kStepCount> dirX{};
  std::array<int, GridGraph::kStepCount> dirZ{};
  while (!_heap.empty()) {
    const int current = HeapPop();
    NodeState& cs = _nodes[static_cast<size_t>(current)];
    cs.closed = _stamp;
    ++_expanded;
    if (_goalMark[static_cast<size_t>(current)] == _stamp && --remaining == 0) return true;
    const int cx = current % width;
    const int cz = current / width;

    // The directions worth trying: all the graph allows at the origin; else the ones a path
    // arriving in this direction may go on in.
    int count = 0;
    const auto add = [&](int dx, int dz) {
      dirX[static_cast<size_t>(count)] = dx;
      dirZ[static_cast<size_t>(count)] = dz;
      ++count;
    };
    if (cs.parent < 0) {
      for (unsigned mask = graph.StepMask(current); mask != 0; mask &= mask - 1) {
        const int step = std::countr_zero(mask);
        add(GridGraph::kStepX[step], GridGraph::kStepZ[step]);
      }
    } else {
      const int px = cs.parent % width;
      const int pz = cs.parent / width;
      const int dx = (cx > px) - (cx < px);
      const int dz = (cz > pz) - (cz < pz);
      if (dx != 0 && dz != 0) {
        const bool alongX = free(cx + dx, cz);
        const bool alongZ = free(cx, cz + dz);
        if (alongZ) add(0, dz);
        if (alongX) add(dx, 0);
        if (alongX && alongZ) add(dx, dz);
      } else if (dx != 0) {
        const bool ahead = free(cx + dx, cz);
        const bool up = free(cx, cz + 1);
        const bool down = free(cx, cz - 1);
        if (ahead) add(dx, 0);
        if (ahead && up) add(dx, 1);
        if (ahead && down) add(dx, -1);
        if (up) add(0, 1);
        if (down) add(0, -1);
      } else {
        const bool ahead = free(cx, cz + dz);
        const bool right = free(cx + 1, cz);
        const bool left = free(cx - 1, cz);
        if (ahead) add(0, dz);
        if (ahead && right) add(1, dz);
        if (ahead && left) add(-1, dz);
        if (right) add(1, 0);
        if (left) add(-1, 0);
      }
    }

    for (int k = 0; k < count; ++k) {
      const int dx = dirX[static_cast<size_t>(k)];
      const int dz = dirZ[static_cast<size_t>(k)];
      const int next = jump(cx + dx, cz + dz, dx, dz);
      if (next < 0) continue;
      NodeState& ns = _nodes[static_cast<size_t>(next)];
      if (ns.closed == _stamp) continue;
      const int nx = next % width;
      const int nz = next / width;
      const int64_t steps = std::max(std::abs(nx - cx), std::abs(nz - cz));
      const int64_t g = cs.g + steps * (dx != 0 && dz != 0 ? kDiagonal : kStraight);
      const bool open = ns.seen == _stamp;
      if (open && g >= ns.g) continue;
      ns.g = g;
      ns.parent = current;
      const int64_t f = g + BoxEstimate(nx, nz, bx0, bz0, bx1, bz1);
      if (open) {
        // A cheaper way to an open node: its key only drops, so it can only move up.
        _heap[static_cast<size_t>(ns.heapPos)] = key(f, g, next);
        HeapSiftUp(ns.heapPos);
        continue;
      }
      ns.seen = _stamp;
      HeapPush(key(f, g, next));
    }
  }
  return false;
}

void GridPathfinder::ReadChain(const GridGraph& graph, int node, std::vector<GridCoord>& nodes) const {
  GridCoord at = graph.Coord(node);
  nodes.push_back(at);
  for (int parent = _nodes[static_cast<size_t>(node)].parent; parent != -1;
       parent = _nodes[static_cast<size_t>(parent)].parent) {
    const GridCoord to = graph.Coord(parent);
    const int dx = (to.x > at.x) - (to.x < at.x);
    const int dz = (to.z > at.z) - (to.z < at.z);
    while (!(at == to)) {
      at = {at.x + dx, at.z + dz};
      nodes.push_back(at);
    }
  }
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
  ReadChain(graph, goal, path.nodes);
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
    ReadChain(graph, first, path.nodes);
    path.vectorPath.reserve(path.nodes.size());
    for (const GridCoord& node : path.nodes) path.vectorPath.push_back(graph.NodePosition(node));
  }
}

}  // namespace engine
