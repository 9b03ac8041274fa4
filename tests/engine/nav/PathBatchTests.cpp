// Tests of a frame's batched searches: requests grouped by end node (shared or not) each get a
// shortest path between their own snapped nodes, on the graph they were added for; the answers
// are the same whatever the number of worker threads; a graph with nothing walkable answers
// at once. Depends on engine/nav, oneTBB. Main thread only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <tbb/task_arena.h>

#include "engine/nav/GridGraph.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/Path.h"
#include "engine/nav/PathBatch.h"

namespace engine {
namespace {

double StepLength(const Path& path) {
  double length = 0;
  for (size_t i = 1; i < path.nodes.size(); ++i) {
    const bool diagonal = path.nodes[i].x != path.nodes[i - 1].x && path.nodes[i].z != path.nodes[i - 1].z;
    length += diagonal ? std::sqrt(2.0) : 1.0;
  }
  return length;
}

struct Request {
  const GridGraph* graph;
  Vec3 start;
  Vec3 end;
};

// Two graphs with scattered blocked nodes, and a frame of requests: a crowd to one point (more
// than enough to share), a pair and a single to other points, a crowd whose ends differ and lie
// on a blocked node (they snap to walkable neighbours), and a crowd on the second graph.
class PathBatchTest : public ::testing::Test {
 protected:
  PathBatchTest() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (GridGraph* g : {&a, &b}) {
      g->SetDimensions(24, 40, 1.0f);
      for (int z = 0; z < g->Depth(); ++z)
        for (int x = 0; x < g->Width(); ++x)
          if (unit(random) < 0.15) g->SetWalkable({x, z}, false);
    }
    b.SetCenter({100.0f, 0.0f, 0.0f});
    a.SetWalkable({4, 4}, false);
    std::uniform_real_distribution<float> across(-11.5f, 11.5f);
    std::uniform_real_distribution<float> along(-19.5f, 19.5f);
    const auto randomPoint = [&](const GridGraph& g) { return g.Center() + Vec3(across(random), 0.0f, along(random)); };
    const Vec3 crowdEnd = a.NodePosition({12, 30});
    for (int i = 0; i < 3 * PathBatch::kShareFrom; ++i) requests.push_back({&a, randomPoint(a), crowdEnd});
    const Vec3 pairEnd = randomPoint(a);
    for (int i = 0; i < 2; ++i) requests.push_back({&a, randomPoint(a), pairEnd});
    requests.push_back({&a, randomPoint(a), randomPoint(a)});
    for (int i = 0; i < PathBatch::kShareFrom; ++i)
      requests.push_back({&a, randomPoint(a), a.NodePosition({4, 4}) + Vec3(0.1f * static_cast<float>(i), 0, 0.3f)});
    for (int i = 0; i < PathBatch::kShareFrom; ++i) requests.push_back({&b, randomPoint(b), b.NodePosition({3, 5})});
  }

  std::vector<Path> RunBatch() {
    std::vector<Path> paths(requests.size());
    PathBatch batch;
    for (size_t i = 0; i < requests.size(); ++i)
      batch.Add(*requests[i].graph, requests[i].start, requests[i].end, paths[i]);
    EXPECT_EQ(batch.Size(), static_cast<int>(requests.size()));
    batch.Run();
    EXPECT_EQ(batch.Size(), 0);
    return paths;
  }

  GridGraph a;
  GridGraph b;
  std::vector<Request> requests;
};

TEST_F(PathBatchTest, EveryRequestGetsAShortestPathBetweenItsOwnNodes) {
  const std::vector<Path> paths = RunBatch();
  GridPathfinder alone;
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "request " << i);
    const Request& r = requests[i];
    Path expected;
    alone.FindPath(*r.graph, r.start, r.end, expected);
    const Path& got = paths[i];
    EXPECT_EQ(got.startPoint, r.start);
    EXPECT_EQ(got.endPoint, r.end);
    ASSERT_EQ(got.error, expected.error) << got.errorLog;
    if (got.error) {
      EXPECT_TRUE(got.vectorPath.empty());
      continue;
    }
    ASSERT_FALSE(got.nodes.empty());
    EXPECT_EQ(got.nodes.front(), expected.nodes.front());
    EXPECT_EQ(got.nodes.back(), expected.nodes.back());
    EXPECT_NEAR(StepLength(got), StepLength(expected), 1e-9);
    ASSERT_EQ(got.vectorPath.size(), got.nodes.size());
    for (size_t k = 0; k < got.nodes.size(); ++k) {
      EXPECT_TRUE(r.graph->IsWalkable(got.nodes[k]));
      EXPECT_EQ(got.vectorPath[k], r.graph->NodePosition(got.nodes[k]));
      if (k > 0) {
        const GridCoord n = got.nodes[k];
        const GridCoord m = got.nodes[k - 1];
        EXPECT_LE(std::abs(n.x - m.x), 1);
        EXPECT_LE(std::abs(n.z - m.z), 1);
        if (n.x != m.x && n.z != m.z) {
          EXPECT_TRUE(r.graph->IsWalkable({n.x, m.z}) && r.graph->IsWalkable({m.x, n.z}));
        }
      }
    }
  }
}

TEST_F(PathBatchTest, AnswersDoNotDependOnTheNumberOfWorkerThreads) {
  const std::vector<Path> pooled = RunBatch();
  std::vector<Path> single;
  tbb::task_arena one(1);
  one.execute([&] { single = RunBatch(); });
  ASSERT_EQ(single.size(), pooled.size());
  for (size_t i = 0; i < pooled.size(); ++i) {
    EXPECT_EQ(single[i].nodes, pooled[i].nodes) << "request " << i;
    EXPECT_EQ(single[i].error, pooled[i].error) << "request " << i;
  }
}

// The scratch arrays of the searches are as large as the graph, so the batch keeps one pathfinder
// per slot of its busiest run: how many follows from the units and the concurrency, never from
// which worker threads happened to help (which would let the memory creep up frame after frame).
TEST(PathBatchFindersTest, OnePathfinderPerSlotOfTheBusiestRun) {
  GridGraph grid;
  grid.SetDimensions(30, 30, 1.0f);
  struct Case {
    int concurrency;
    int units;
  };
  for (const Case c : {Case{1, 6}, Case{4, 3}, Case{4, 6}, Case{8, 6}}) {
    SCOPED_TRACE(testing::Message() << c.units << " units on " << c.concurrency << " threads");
    tbb::task_arena arena(c.concurrency);
    arena.execute([&] {
      PathBatch batch;
      // Fewer than kShareFrom requests to each end: every request is a unit of its own.
      std::vector<Path> paths(static_cast<size_t>(c.units));
      for (int run = 0; run < 20; ++run) {
        for (int i = 0; i < c.units; ++i)
          batch.Add(grid, grid.NodePosition({0, i}), grid.NodePosition({29, 29 - i}), paths[static_cast<size_t>(i)]);
        batch.Run();
        ASSERT_EQ(batch.FinderCount(), std::min(c.units, c.concurrency)) << "after run " << run;
      }
      for (const Path& path : paths) EXPECT_FALSE(path.error) << path.errorLog;
    });
  }
}

TEST(PathBatchEmptyTest, GraphWithNothingWalkableAnswersAtOnce) {
  GridGraph grid;
  grid.SetDimensions(2, 2, 1.0f);
  for (int z = 0; z < 2; ++z)
    for (int x = 0; x < 2; ++x) grid.SetWalkable({x, z}, false);
  PathBatch batch;
  Path path;
  batch.Add(grid, {0, 0, 0}, {1, 0, 1}, path);
  EXPECT_EQ(batch.Size(), 0);
  EXPECT_TRUE(path.error);
  EXPECT_NE(path.errorLog.find("no walkable node"), std::string::npos) << path.errorLog;
  batch.Run();
  EXPECT_TRUE(path.error);
}

}  // namespace
}  // namespace engine
