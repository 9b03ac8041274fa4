// Tests of the grid search against a plain Dijkstra over the same moves: every path found is a
// valid walk that never cuts a corner and is exactly as long as the shortest one, for searches
// of their own and for one search shared by many starts, on grids whose walkability was
// changed node by node; unreachable ends give error paths. Depends on engine/nav. Any thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/Path.h"

namespace engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Shortest distances (in nodes) from one node to every node, by the moves the game allows:
// eight neighbours, diagonals only past two walkable nodes.
std::vector<double> ReferenceDistances(const GridGraph& grid, GridCoord from) {
  std::vector<double> dist(static_cast<size_t>(grid.NodeCount()), kInf);
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  dist[static_cast<size_t>(grid.Index(from))] = 0;
  open.push({0.0, grid.Index(from)});
  const auto free = [&](int x, int z) { return grid.Contains({x, z}) && grid.IsWalkable({x, z}); };
  while (!open.empty()) {
    const auto [d, i] = open.top();
    open.pop();
    if (d > dist[static_cast<size_t>(i)]) continue;
    const GridCoord c = grid.Coord(i);
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dz == 0) || !free(c.x + dx, c.z + dz)) continue;
        if (dx != 0 && dz != 0 && (!free(c.x + dx, c.z) || !free(c.x, c.z + dz))) continue;
        const double nd = d + (dx != 0 && dz != 0 ? std::sqrt(2.0) : 1.0);
        const int ni = grid.Index({c.x + dx, c.z + dz});
        if (nd < dist[static_cast<size_t>(ni)]) {
          dist[static_cast<size_t>(ni)] = nd;
          open.push({nd, ni});
        }
      }
    }
  }
  return dist;
}

// Checks that the path walks from `from` to `to` through walkable neighbours without cutting a
// corner, that its points are its nodes' positions, and returns its length in nodes.
double CheckedLength(const GridGraph& grid, const Path& path, GridCoord from, GridCoord to) {
  EXPECT_FALSE(path.error) << path.errorLog;
  EXPECT_EQ(path.nodes.size(), path.vectorPath.size());
  if (path.nodes.empty()) return kInf;
  EXPECT_EQ(path.nodes.front(), from);
  EXPECT_EQ(path.nodes.back(), to);
  double length = 0;
  for (size_t i = 0; i < path.nodes.size(); ++i) {
    const GridCoord n = path.nodes[i];
    EXPECT_TRUE(grid.IsWalkable(n)) << n.x << "," << n.z;
    if (i < path.vectorPath.size()) {
      EXPECT_EQ(path.vectorPath[i], grid.NodePosition(n));
    }
    if (i == 0) continue;
    const GridCoord m = path.nodes[i - 1];
    const int dx = std::abs(n.x - m.x);
    const int dz = std::abs(n.z - m.z);
    EXPECT_TRUE(dx <= 1 && dz <= 1 && dx + dz > 0) << "a jump at step " << i;
    if (dx == 1 && dz == 1) {
      EXPECT_TRUE(grid.IsWalkable({n.x, m.z}) && grid.IsWalkable({m.x, n.z})) << "corner cut at step " << i;
      length += std::sqrt(2.0);
    } else {
      length += 1.0;
    }
  }
  return length;
}

struct GridCase {
  const char* name;
  int width;
  int depth;
  double blocked;  // share of nodes blocked
  unsigned seed;
};

// Blocks twice the share, then opens half of those again, so that walkability goes both ways
// node by node after the grid was laid out.
GridGraph MakeGrid(const GridCase& c, std::mt19937& random) {
  GridGraph grid;
  grid.SetDimensions(c.width, c.depth, 0.5f);
  grid.SetCenter({3.0f, 1.0f, -2.0f});
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<GridCoord> closed;
  for (int z = 0; z < c.depth; ++z)
    for (int x = 0; x < c.width; ++x)
      if (unit(random) < 2.0 * c.blocked) {
        grid.SetWalkable({x, z}, false);
        closed.push_back({x, z});
      }
  for (const GridCoord& node : closed)
    if (unit(random) < 0.5) grid.SetWalkable(node, true);
  return grid;
}

GridCoord RandomWalkable(const GridGraph& grid, std::mt19937& random) {
  std::uniform_int_distribution<int> pick(0, grid.NodeCount() - 1);
  for (;;) {
    const int i = pick(random);
    if (grid.IsWalkableIndex(i)) return grid.Coord(i);
  }
}

const GridCase kGrids[] = {
    {"open 12 x 12", 12, 12, 0.0, 1},    {"sparse 30 x 20", 30, 20, 0.12, 2},  {"dense 16 x 16", 16, 16, 0.3, 3},
    {"narrow 3 x 40", 3, 40, 0.2, 4},    {"one column 1 x 15", 1, 15, 0.1, 5}, {"walled 25 x 25", 25, 25, 0.42, 6},
    {"long 50 x 200", 50, 200, 0.18, 7},
};

// One pathfinder goes through every grid in turn, so scratch kept from a larger or smaller
// grid is reused too.
TEST(GridPathfinderTest, EverySearchGivesAShortestValidPathOrAnErrorWhenWalledOff) {
  GridPathfinder finder;
  for (const GridCase& c : kGrids) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed);
    const GridGraph grid = MakeGrid(c, random);
    bool sawUnreachable = false;
    for (int k = 0; k < 60; ++k) {
      const GridCoord from = RandomWalkable(grid, random);
      const GridCoord to = RandomWalkable(grid, random);
      const double expected = ReferenceDistances(grid, from)[static_cast<size_t>(grid.Index(to))];
      Path path;
      path.vectorPath.assign(3, Vec3(9.0f));  // left over from an earlier answer
      finder.FindPath(grid, from, to, path);
      if (expected == kInf) {
        sawUnreachable = true;
        EXPECT_TRUE(path.error);
        EXPECT_NE(path.errorLog.find("walled off"), std::string::npos) << path.errorLog;
        EXPECT_TRUE(path.vectorPath.empty());
        EXPECT_TRUE(path.nodes.empty());
        continue;
      }
      EXPECT_NEAR(CheckedLength(grid, path, from, to), expected, 1e-9) << from.x << "," << from.z;
    }
    if (c.blocked >= 0.4) {
      EXPECT_TRUE(sawUnreachable) << "the walled grid should wall some ends off";
    }
  }
}

TEST(GridPathfinderTest, OneSharedSearchGivesEachStartAShortestPathToTheCommonEnd) {
  GridPathfinder finder;
  for (const GridCase& c : kGrids) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(c.seed + 100);
    const GridGraph grid = MakeGrid(c, random);
    const GridCoord to = RandomWalkable(grid, random);
    std::vector<GridCoord> from;
    for (int k = 0; k < 30; ++k) from.push_back(RandomWalkable(grid, random));
    from.push_back(to);       // one already there
    from.push_back(from[0]);  // and two from the same node
    std::vector<Path> paths(from.size());
    std::vector<Path*> out;
    for (Path& p : paths) out.push_back(&p);
    finder.FindPathsTo(grid, from, to, out);

    const std::vector<double> dist = ReferenceDistances(grid, to);
    for (size_t k = 0; k < from.size(); ++k) {
      const double expected = dist[static_cast<size_t>(grid.Index(from[k]))];
      if (expected == kInf) {
        EXPECT_TRUE(paths[k].error) << "start " << k;
        EXPECT_TRUE(paths[k].vectorPath.empty());
        continue;
      }
      EXPECT_NEAR(CheckedLength(grid, paths[k], from[k], to), expected, 1e-9) << "start " << k;
    }
    EXPECT_EQ(paths[from.size() - 2].nodes, std::vector<GridCoord>{to});
  }
}

TEST(GridPathfinderTest, BlockingAndOpeningANodeChangesWhichDiagonalsAreAllowed) {
  GridGraph grid;
  grid.SetDimensions(3, 3, 1.0f);
  GridPathfinder finder;
  Path path;
  // With the node beside the diagonal blocked the walk goes round it, two straight steps.
  grid.SetWalkable({1, 0}, false);
  finder.FindPath(grid, GridCoord{0, 0}, GridCoord{1, 1}, path);
  EXPECT_EQ(path.nodes, (std::vector<GridCoord>{{0, 0}, {0, 1}, {1, 1}}));
  // Open again, the diagonal is the shortest way.
  grid.SetWalkable({1, 0}, true);
  finder.FindPath(grid, GridCoord{0, 0}, GridCoord{1, 1}, path);
  EXPECT_EQ(path.nodes, (std::vector<GridCoord>{{0, 0}, {1, 1}}));
  // Both sides blocked: no way at all from the corner.
  grid.SetWalkable({1, 0}, false);
  grid.SetWalkable({0, 1}, false);
  finder.FindPath(grid, GridCoord{0, 0}, GridCoord{2, 2}, path);
  EXPECT_TRUE(path.error);
}

TEST(GridPathfinderTest, SharedSearchRefusesStartsAndPathsOfDifferentCounts) {
  GridGraph grid;
  grid.SetDimensions(4, 4, 1.0f);
  GridPathfinder finder;
  const std::vector<GridCoord> from{{0, 0}, {1, 1}};
  Path one;
  const std::vector<Path*> out{&one};
  EXPECT_THROW(finder.FindPathsTo(grid, from, GridCoord{3, 3}, out), std::invalid_argument);
}

}  // namespace
}  // namespace engine
