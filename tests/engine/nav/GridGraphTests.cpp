// Tests of the grid's derived search data: every node's step mask, padded walkability and
// straight jumps agree with a reference read off their contracts, after a layout, after changes
// node by node, after a layout of another size and after a scan with no obstacle layer.
// Depends on engine/nav, TestWorld. Main thread only.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "engine/nav/GridGraph.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Off the grid counts as blocked, as the searches see it.
bool Open(const GridGraph& grid, int x, int z) { return grid.Contains({x, z}) && grid.IsWalkable({x, z}); }

uint8_t ReferenceSteps(const GridGraph& grid, int x, int z) {
  if (!Open(grid, x, z)) return 0;
  uint8_t mask = 0;
  for (int i = 0; i < GridGraph::kStepCount; ++i) {
    const int dx = GridGraph::kStepX[i];
    const int dz = GridGraph::kStepZ[i];
    if (!Open(grid, x + dx, z + dz)) continue;
    if (dx != 0 && dz != 0 && (!Open(grid, x + dx, z) || !Open(grid, x, z + dz))) continue;
    mask = static_cast<uint8_t>(mask | (1u << i));
  }
  return mask;
}

int32_t ReferenceJump(const GridGraph& grid, int direction, int x, int z) {
  static constexpr int kDx[4] = {1, -1, 0, 0};
  static constexpr int kDz[4] = {0, 0, 1, -1};
  const int dx = kDx[direction];
  const int dz = kDz[direction];
  for (int k = 0;; ++k) {
    const int cx = x + k * dx;
    const int cz = z + k * dz;
    if (!Open(grid, cx, cz)) return -1 - k;
    // A walkable node beside the line whose node behind (against the walk) is blocked.
    for (const int side : {-1, 1}) {
      const int sx = cx + side * dz;
      const int sz = cz + side * dx;
      if (Open(grid, sx, sz) && !Open(grid, sx - dx, sz - dz)) return k;
    }
  }
}

void ExpectDerivedDataMatches(const GridGraph& grid) {
  const uint8_t* padded = grid.PaddedWalkable();
  const int stride = grid.PaddedStride();
  for (int z = -1; z <= grid.Depth(); ++z)
    for (int x = -1; x <= grid.Width(); ++x)
      ASSERT_EQ(padded[(z + 1) * stride + x + 1] != 0, Open(grid, x, z)) << "padded (" << x << ", " << z << ")";
  for (int z = 0; z < grid.Depth(); ++z) {
    for (int x = 0; x < grid.Width(); ++x) {
      const int index = grid.Index({x, z});
      ASSERT_EQ(grid.StepMask(index), ReferenceSteps(grid, x, z)) << "steps of (" << x << ", " << z << ")";
      for (int d = 0; d < 4; ++d)
        ASSERT_EQ(grid.StraightJump(d, index), ReferenceJump(grid, d, x, z))
            << "jump " << d << " of (" << x << ", " << z << ")";
    }
  }
}

struct LayoutCase {
  const char* name;
  int width;
  int depth;
  double blocked;  // share of nodes blocked one by one after the layout
  unsigned seed;
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

const LayoutCase kLayouts[] = {
    {"Open9x7", 9, 7, 0.0, 1},       {"Sparse20x13", 20, 13, 0.15, 2}, {"Dense11x11", 11, 11, 0.45, 3},
    {"OneRow17x1", 17, 1, 0.2, 4},   {"OneColumn1x17", 1, 17, 0.2, 5}, {"Single1x1", 1, 1, 0.0, 6},
    {"EmptyWidth0x5", 0, 5, 0.0, 7}, {"Turned2x3", 2, 3, 0.0, 9},      {"Long50x120", 50, 120, 0.1, 8},
};

// A world for the scan, which brings its physics up to date.
class GridLayoutTest : public testing::TestWorld, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(GridLayoutTest, StepsAndJumpsFollowEveryChangeOfWalkability) {
  const LayoutCase& c = GetParam();
  std::mt19937 random(c.seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  GridGraph grid;
  // Another layout first, so that the real one reuses what the first left behind (3 x 2 with its
  // border takes as many bytes as 2 x 3 with its border).
  grid.SetDimensions(3, 2, 1.0f);
  grid.SetWalkable({1, 1}, false);
  grid.SetDimensions(c.width, c.depth, 0.5f);
  {
    SCOPED_TRACE("after the layout");
    ExpectDerivedDataMatches(grid);
  }
  for (int z = 0; z < c.depth; ++z)
    for (int x = 0; x < c.width; ++x)
      if (unit(random) < 2.0 * c.blocked) grid.SetWalkable({x, z}, false);
  // Reopen some, so that changes go both ways.
  for (int z = 0; z < c.depth; ++z)
    for (int x = 0; x < c.width; ++x)
      if (!grid.IsWalkable({x, z}) && unit(random) < 0.5) grid.SetWalkable({x, z}, true);
  {
    SCOPED_TRACE("after changes node by node");
    ExpectDerivedDataMatches(grid);
  }
  // With no obstacle layer a scan opens every node again.
  grid.Scan();
  {
    SCOPED_TRACE("after a scan without obstacles");
    for (int i = 0; i < grid.NodeCount(); ++i) ASSERT_TRUE(grid.IsWalkableIndex(i));
    ExpectDerivedDataMatches(grid);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GridLayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
