// GridGraph: a rectangular grid of walkable or blocked nodes on the XZ plane, centred on a
// point, scanned against colliders of an obstacle layer mask. Depends on engine/math and, for
// Scan, engine/physics. Main thread only (Scan queries the physics world); const members may be
// read from any thread while nothing changes the graph.
//
// Layout: node (x, z) with x in [0, Width()) and z in [0, Depth()) sits at
//   Center() + ((x + 0.5 - Width() / 2) * NodeSize(), 0, (z + 0.5 - Depth() / 2) * NodeSize()),
// so the grid covers Width() × Depth() cells of NodeSize() centred on Center(), at Center().y.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/Glm.h"

namespace engine {

// A node's cell coordinates in its grid.
struct GridCoord {
  int x = 0;
  int z = 0;
  friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

class GridGraph {
 public:
  GridGraph() = default;

  [[nodiscard]] const Vec3& Center() const { return _center; }
  void SetCenter(const Vec3& center) {
    _center = center;
    ++_revision;
  }
  [[nodiscard]] int Width() const { return _width; }
  [[nodiscard]] int Depth() const { return _depth; }
  [[nodiscard]] float NodeSize() const { return _nodeSize; }
  // The most nodes a grid may have: path costs of the search stay exact up to this size.
  static constexpr int64_t kMaxNodes = int64_t{1} << 22;
  // Resizes the grid (nodes across X, nodes along Z, cell size); every node becomes walkable
  // until the next Scan. Negative counts, more than kMaxNodes nodes or a node size that is not
  // positive are an invalid-argument error; a zero count gives an empty grid.
  void SetDimensions(int width, int depth, float nodeSize);
  [[nodiscard]] int NodeCount() const { return _width * _depth; }

  // Layers (bit i for layer i) whose colliders block nodes.
  [[nodiscard]] uint32_t ObstacleMask() const { return _obstacleMask; }
  void SetObstacleMask(uint32_t mask) { _obstacleMask = mask; }
  // Full height of the box tested at each node, centred on the node (default 2).
  [[nodiscard]] float CollisionHeight() const { return _collisionHeight; }
  void SetCollisionHeight(float height) { _collisionHeight = height; }

  // Marks each node blocked when a non-trigger collider of the obstacle mask overlaps or touches
  // the box of half extents (NodeSize / 2, CollisionHeight / 2, NodeSize / 2) at its centre,
  // walkable otherwise. Colliders are seen where their transforms are now.
  void Scan();

  // Node queries; coordinates outside the grid are an out-of-range error.
  [[nodiscard]] bool IsWalkable(GridCoord node) const;
  void SetWalkable(GridCoord node, bool walkable);
  [[nodiscard]] Vec3 NodePosition(GridCoord node) const;
  [[nodiscard]] bool Contains(GridCoord node) const {
    return node.x >= 0 && node.z >= 0 && node.x < _width && node.z < _depth;
  }
  // Index of a node in row-major order (z rows of x), and back.
  [[nodiscard]] int Index(GridCoord node) const { return node.z * _width + node.x; }
  [[nodiscard]] GridCoord Coord(int index) const { return {index % _width, index / _width}; }
  [[nodiscard]] bool IsWalkableIndex(int index) const { return _walkable[static_cast<size_t>(index)] != 0; }

  // The eight steps out of a node, straight ones first; bit i of StepMask is kStepX/kStepZ[i].
  static constexpr int kStepCount = 8;
  static constexpr int kStepX[kStepCount] = {1, -1, 0, 0, 1, -1, 1, -1};
  static constexpr int kStepZ[kStepCount] = {0, 0, 1, -1, 1, 1, -1, -1};
  // The steps a search may take out of the node at the index: onto a walkable node inside the
  // grid, and diagonally only when both nodes beside the diagonal are walkable (no corner is
  // cut). Zero for a blocked node. Kept up to date by every change of walkability.
  [[nodiscard]] uint8_t StepMask(int index) const { return _steps[static_cast<size_t>(index)]; }
  // Walkability with a blocked border one node wide, row-major in rows of PaddedStride(): node
  // (x, z) is at (z + 1) * PaddedStride() + x + 1, so a scan along a line needs no bounds checks.
  [[nodiscard]] const uint8_t* PaddedWalkable() const { return _padded.data(); }
  [[nodiscard]] int PaddedStride() const { return _width + 2; }
  // Straight lines out of a node, for searches that skip along them: for direction d (0: +X,
  // 1: -X, 2: +Z, 3: -Z) and the node at the index, k >= 0 when the node k steps on (k = 0: this
  // one) is the first where a shortest path walking that way may have to turn (a walkable node
  // beside it whose node behind is blocked), or -1 - m when the m nodes from this one on are
  // walkable with no such node and the next is blocked or off the grid.
  [[nodiscard]] int32_t StraightJump(int direction, int index) const {
    return _jumps[static_cast<size_t>(direction) * _walkable.size() + static_cast<size_t>(index)];
  }
  // Grows with every change a search depends on (layout, centre, walkability), so a result
  // computed earlier can tell whether it is still current.
  [[nodiscard]] uint64_t Revision() const { return _revision; }

  // The node whose cell holds the point (projected onto the grid plane, clamped to the grid);
  // nothing for an empty grid.
  [[nodiscard]] std::optional<GridCoord> NearestNode(const Vec3& point) const;
  // The walkable node nearest to the point on the grid plane (ties: lowest index); nothing
  // when no node is walkable.
  [[nodiscard]] std::optional<GridCoord> NearestWalkableNode(const Vec3& point) const;

 private:
  void CheckNode(GridCoord node) const;
  // Recomputes the step masks of the nodes in [x0, x1] × [z0, z1] (clamped to the grid).
  // ... and the straight jumps along the whole rows z0..z1 and columns x0..x1 (a change of one
  // node changes the lines through it and beside it).
  void UpdateSteps(int x0, int z0, int x1, int z1);
  void UpdateJumps(int x0, int z0, int x1, int z1);

  Vec3 _center{0.0f};
  int _width = 0;
  int _depth = 0;
  float _nodeSize = 1.0f;
  uint32_t _obstacleMask = 0;
  float _collisionHeight = 2.0f;
  // One byte per node (not vector<bool>: searches read it from worker threads too).
  std::vector<uint8_t> _walkable;
  std::vector<uint8_t> _steps;
  std::vector<uint8_t> _padded;
  std::vector<int32_t> _jumps;  // StraightJump, four planes of NodeCount()
  uint64_t _revision = 0;
};

}  // namespace engine
