// GridGraph: node layout, nearest-node lookups and the physics scan.
// Depends on engine/physics (Physics::CheckBox). Main thread only for Scan.
#include "engine/nav/GridGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/physics/Physics.h"

namespace engine {

void GridGraph::SetDimensions(int width, int depth, float nodeSize) {
  if (width < 0 || depth < 0)
    throw std::invalid_argument(
        fmt::format("grid dimensions must not be negative (got {} × {}); pass 0 for an empty grid", width, depth));
  if (!(nodeSize > 0.0f)) throw std::invalid_argument(fmt::format("nodeSize must be positive (got {})", nodeSize));
  if (static_cast<int64_t>(width) * depth > kMaxNodes)
    throw std::invalid_argument(
        fmt::format("a grid of {} × {} nodes is more than the {} a search can cover; use a larger node size", width,
                    depth, kMaxNodes));
  _width = width;
  _depth = depth;
  _nodeSize = nodeSize;
  _walkable.assign(static_cast<size_t>(width) * static_cast<size_t>(depth), 1);
  _steps.assign(_walkable.size(), 0);
  // Cleared whatever its size: another layout of as many bytes puts its nodes where this one's
  // blocked border lies.
  _padded.assign((static_cast<size_t>(width) + 2) * (static_cast<size_t>(depth) + 2), 0);
  UpdateSteps(0, 0, width - 1, depth - 1);
  ++_revision;
}

void GridGraph::UpdateSteps(int x0, int z0, int x1, int z1) {
  x0 = std::max(x0, 0);
  z0 = std::max(z0, 0);
  x1 = std::min(x1, _width - 1);
  z1 = std::min(z1, _depth - 1);
  const size_t stride = static_cast<size_t>(_width) + 2;
  const size_t padded = stride * (static_cast<size_t>(_depth) + 2);
  if (_padded.size() != padded) _padded.assign(padded, 0);
  for (int z = z0; z <= z1; ++z) {
    const size_t row = static_cast<size_t>(z) * static_cast<size_t>(_width);
    std::copy(_walkable.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(x0)),
              _walkable.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(x1) + 1),
              _padded.begin() +
                  static_cast<std::ptrdiff_t>((static_cast<size_t>(z) + 1) * stride + static_cast<size_t>(x0) + 1));
  }
  // The blocked border stands in for the bounds checks: a neighbour off the grid reads as 0.
  // Walkability bytes are 0 or 1, so the masks combine them without branches.
  const auto s = static_cast<std::ptrdiff_t>(stride);
  for (int z = z0; z <= z1; ++z) {
    const uint8_t* p = _padded.data() + (z + 1) * s + x0 + 1;
    uint8_t* out = _steps.data() + static_cast<size_t>(z) * static_cast<size_t>(_width);
    for (int x = x0; x <= x1; ++x, ++p) {
      const unsigned east = p[1];
      const unsigned west = p[-1];
      const unsigned north = p[s];
      const unsigned south = p[-s];
      // Bits in the order of kStepX/kStepZ: +X, -X, +Z, -Z, then the diagonals, each only when
      // both straight neighbours beside it are open (no corner cut).
      const unsigned mask = east | west << 1 | north << 2 | south << 3 | (east & north & p[s + 1]) << 4 |
                            (west & north & p[s - 1]) << 5 | (east & south & p[1 - s]) << 6 |
                            (west & south & p[-1 - s]) << 7;
      out[x] = static_cast<uint8_t>(mask * p[0]);
    }
  }
  UpdateJumps(x0, z0, x1, z1);
}

void GridGraph::UpdateJumps(int x0, int z0, int x1, int z1) {
  const size_t n = _walkable.size();
  if (_jumps.size() != 4 * n) _jumps.assign(4 * n, -1);
  const std::ptrdiff_t stride = _width + 2;
  // One line: `count` nodes from (x, z) stepping (dx, dz), written from its far end back.
  const auto line = [&](int direction, int x, int z, int dx, int dz, int count) {
    if (count <= 0) return;
    const std::ptrdiff_t step = dx + dz * stride;
    const std::ptrdiff_t side = dx != 0 ? stride : 1;
    const std::ptrdiff_t nodeStep = dx + dz * static_cast<std::ptrdiff_t>(_width);
    const std::ptrdiff_t last = count - 1;
    const uint8_t* p = _padded.data() + (z + 1 + last * dz) * stride + (x + 1 + last * dx);
    int32_t* out = _jumps.data() + static_cast<std::ptrdiff_t>(direction) * static_cast<std::ptrdiff_t>(n) +
                   (z + last * dz) * static_cast<std::ptrdiff_t>(_width) + (x + last * dx);
    int32_t next = -1;  // past the far end: off the grid
    for (std::ptrdiff_t k = last; k >= 0; --k, p -= step, out -= nodeStep) {
      int32_t value;
      if (*p == 0)
        value = -1;
      else if ((p[-side] != 0 && p[-side - step] == 0) || (p[side] != 0 && p[side - step] == 0))
        value = 0;
      else
        value = next >= 0 ? next + 1 : next - 1;
      *out = value;
      next = value;
    }
  };
  for (int z = z0; z <= z1; ++z) {
    line(0, 0, z, 1, 0, _width);
    line(1, _width - 1, z, -1, 0, _width);
  }
  // The columns x0..x1, a row at a time, each row from the one before it in the walk: the same
  // values as a walk along each column, in an order whose nodes do not depend on one another.
  // Walkability bytes are 0 or 1, so the choice is arithmetic rather than branches.
  if (x0 > x1) return;
  const int count = x1 - x0 + 1;
  const auto rows = [&](int direction, int dz) {
    const std::ptrdiff_t width = _width;
    const std::ptrdiff_t ahead = dz * stride;  // the node a walk steps onto next
    int32_t* plane = _jumps.data() + static_cast<std::ptrdiff_t>(direction) * static_cast<std::ptrdiff_t>(n);
    for (int k = 0; k < _depth; ++k) {
      // Rows from the far end of the walk back: the row after each one was written before it.
      const int z = dz > 0 ? _depth - 1 - k : k;
      const uint8_t* p = _padded.data() + (z + 1) * stride + x0 + 1;
      int32_t* out = plane + z * width + x0;
      const int32_t* nextRow = out + dz * width;
      const bool last = k == 0;  // the next node is off the grid
      for (int i = 0; i < count; ++i) {
        const uint8_t* c = p + i;
        const int32_t next = last ? -1 : nextRow[i];
        const int32_t open = c[0];
        const int32_t turn = (c[-1] & (c[-1 - ahead] ^ 1)) | (c[1] & (c[1 - ahead] ^ 1));
        const int32_t further = next + ((next >> 31) | 1);  // one node further either way
        out[i] = open * further * (1 - turn) + (open - 1);
      }
    }
  };
  rows(2, 1);
  rows(3, -1);
}

void GridGraph::Scan() {
  bool changed = false;
  const auto mark = [&](size_t index, bool blocked) {
    const uint8_t walkable = blocked ? 0 : 1;
    changed = changed || _walkable[index] != walkable;
    _walkable[index] = walkable;
  };
  // Brings the physics world up to date even when no query follows: when bodies are first synced
  // decides the order in which their contacts are found, which a seeded run has to repeat.
  const Physics::QueryBatch batch;
  if (_obstacleMask == 0) {
    // No obstacle layer: every node is walkable.
    changed = !_walkable.empty() && std::memchr(_walkable.data(), 0, _walkable.size()) != nullptr;
    std::fill(_walkable.begin(), _walkable.end(), uint8_t{1});
  } else {
    const Vec3 half(_nodeSize * 0.5f, _collisionHeight * 0.5f, _nodeSize * 0.5f);
    for (int z = 0; z < _depth; ++z)
      for (int x = 0; x < _width; ++x)
        mark(static_cast<size_t>(Index({x, z})), Physics::CheckBox({.center = NodePosition({x, z}),
                                                                    .halfExtents = half,
                                                                    .layerMask = _obstacleMask,
                                                                    .queryTriggers = false}));
  }
  // Steps and jumps follow from walkability alone: a scan that blocks the same nodes (as the
  // first scan after SetDimensions of an open level does) leaves them as they are.
  if (changed) UpdateSteps(0, 0, _width - 1, _depth - 1);
  ++_revision;
}

void GridGraph::CheckNode(GridCoord node) const {
  if (!Contains(node))
    throw std::out_of_range(fmt::format("node ({}, {}) is outside the {} × {} grid", node.x, node.z, _width, _depth));
}

bool GridGraph::IsWalkable(GridCoord node) const {
  CheckNode(node);
  return IsWalkableIndex(Index(node));
}

void GridGraph::SetWalkable(GridCoord node, bool walkable) {
  CheckNode(node);
  _walkable[static_cast<size_t>(Index(node))] = walkable ? 1 : 0;
  // The node's own steps and every neighbour's step onto it or past its corner.
  UpdateSteps(node.x - 1, node.z - 1, node.x + 1, node.z + 1);
  ++_revision;
}

Vec3 GridGraph::NodePosition(GridCoord node) const {
  const float x = (static_cast<float>(node.x) + 0.5f - static_cast<float>(_width) * 0.5f) * _nodeSize;
  const float z = (static_cast<float>(node.z) + 0.5f - static_cast<float>(_depth) * 0.5f) * _nodeSize;
  return _center + Vec3(x, 0.0f, z);
}

std::optional<GridCoord> GridGraph::NearestNode(const Vec3& point) const {
  if (NodeCount() == 0) return std::nullopt;
  const auto cell = [&](float offset, int count) {
    const float f = std::floor(offset / _nodeSize + static_cast<float>(count) * 0.5f);
    if (!(f >= 0.0f)) return 0;  // also catches NaN
    return std::min(count - 1, static_cast<int>(std::min(f, static_cast<float>(count))));
  };
  return GridCoord{cell(point.x - _center.x, _width), cell(point.z - _center.z, _depth)};
}

std::optional<GridCoord> GridGraph::NearestWalkableNode(const Vec3& point) const {
  const std::optional<GridCoord> start = NearestNode(point);
  if (!start) return std::nullopt;
  const auto planar = [&](GridCoord node) {
    const Vec3 d = NodePosition(node) - point;
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  const float fromStart = planar(*start);
  std::optional<GridCoord> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  int bestIndex = std::numeric_limits<int>::max();
  const int maxRing = std::max(_width, _depth);
  for (int r = 0; r <= maxRing; ++r) {
    // Every node of ring r is at least r cells from the start node, hence this far from the point.
    if (best && static_cast<float>(r) * _nodeSize - fromStart > bestDistance) break;
    for (int z = start->z - r; z <= start->z + r; ++z) {
      const bool edgeRow = z == start->z - r || z == start->z + r;
      const int step = edgeRow ? 1 : std::max(1, 2 * r);
      for (int x = start->x - r; x <= start->x + r; x += step) {
        const GridCoord node{x, z};
        if (!Contains(node) || !IsWalkableIndex(Index(node))) continue;
        const float d = planar(node);
        const int index = Index(node);
        if (d < bestDistance || (d == bestDistance && index < bestIndex)) {
          best = node;
          bestDistance = d;
          bestIndex = index;
        }
      }
    }
  }
  return best;
}

}  // namespace engine
