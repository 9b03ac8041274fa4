// Benchmark of grid navigation: A* paths per second on a 50 × 200 grid with obstacles scanned
// from box colliders, a frame of zombies' requests to the train searched one by one against
// the same frame as one batch (shared searches, worker pool), and the cost of the scan itself.
// Depends on engine/nav, engine/physics. Main thread only.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/AstarPath.h"
#include "engine/nav/GridPathfinder.h"
#include "engine/nav/PathBatch.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr int kWidth = 50;
constexpr int kDepth = 200;
constexpr int kObstacleLayer = 8;

struct Level {
  std::unique_ptr<engine::World> world;
  engine::AstarPath* setup = nullptr;
  std::vector<std::pair<glm::vec3, glm::vec3>> requests;  // start at the near end, goal at the far end
  std::vector<glm::vec3> zombies;                         // a frame's walking zombies ahead of the train
  glm::vec3 train{0.0f};
};

constexpr int kZombies = 200;

Level& TheLevel() {
  static Level level = [] {
    Level l;
    l.world = std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = 1.0f / 60.0f, .seed = 7});
    l.setup = &engine::GameObject::Create("A*").AddComponent<engine::AstarPath>();
    engine::GridGraph& grid = l.setup->AddGridGraph();
    grid.SetCenter({0, 0, 0});
    grid.SetDimensions(kWidth, kDepth, 1.0f);
    grid.SetObstacleMask(engine::LayerBit(kObstacleLayer));
    // Props of 1 to 4 cells scattered over the level, like rocks and wrecks between the tiles.
    for (int i = 0; i < 400; ++i) {
      engine::GameObject& prop = engine::GameObject::Create("prop");
      prop.SetLayer(kObstacleLayer);
      prop.transform().SetPosition({engine::Random::Range(-24.0f, 24.0f), 0.0f, engine::Random::Range(-95.0f, 95.0f)});
      prop.AddComponent<engine::BoxCollider>().SetSize(
          {engine::Random::Range(0.5f, 4.0f), 2.0f, engine::Random::Range(0.5f, 4.0f)});
    }
    l.setup->Scan();
    for (int i = 0; i < 64; ++i)
      l.requests.emplace_back(
          glm::vec3(engine::Random::Range(-24.0f, 24.0f), 0.0f, engine::Random::Range(-99.0f, -80.0f)),
          glm::vec3(engine::Random::Range(-24.0f, 24.0f), 0.0f, engine::Random::Range(80.0f, 99.0f)));
    // The lead car near the start of the rail and a peak crowd spread over the 40 m ahead.
    l.train = {2.0f, 0.0f, -70.0f};
    for (int i = 0; i < kZombies; ++i)
      l.zombies.emplace_back(engine::Random::Range(-24.0f, 24.0f), 0.0f, engine::Random::Range(-60.0f, -20.0f));
    return l;
  }();
  return level;
}

void BM_AstarAcrossTheGrid(benchmark::State& state) {
  Level& l = TheLevel();
  engine::GridPathfinder pathfinder;
  engine::Path path;
  size_t next = 0;
  int64_t failures = 0;
  int64_t expanded = 0;
  for (auto _ : state) {
    const auto& [start, end] = l.requests[next++ % l.requests.size()];
    pathfinder.FindPath(l.setup->Graph(0), start, end, path);
    failures += path.error ? 1 : 0;
    expanded += pathfinder.LastExpandedCount();
    benchmark::DoNotOptimize(path.vectorPath.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failed"] = static_cast<double>(failures);
  state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
}

// Every walking zombie's request of one frame, each searched on its own on this thread.
void BM_FrameOfRequestsOneByOne(benchmark::State& state) {
  Level& l = TheLevel();
  engine::GridPathfinder pathfinder;
  std::vector<engine::Path> paths(l.zombies.size());
  for (auto _ : state) {
    for (size_t i = 0; i < l.zombies.size(); ++i)
      pathfinder.FindPath(l.setup->Graph(0), l.zombies[i], l.train, paths[i]);
    benchmark::DoNotOptimize(paths.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(l.zombies.size()));
}

// The same frame as the navigation system answers it: one batch, shared and on the pool.
void BM_FrameOfRequestsBatched(benchmark::State& state) {
  Level& l = TheLevel();
  engine::PathBatch batch;
  std::vector<engine::Path> paths(l.zombies.size());
  for (auto _ : state) {
    for (size_t i = 0; i < l.zombies.size(); ++i) batch.Add(l.setup->Graph(0), l.zombies[i], l.train, paths[i]);
    batch.Run();
    benchmark::DoNotOptimize(paths.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(l.zombies.size()));
}

void BM_AstarShortHops(benchmark::State& state) {
  Level& l = TheLevel();
  engine::GridPathfinder pathfinder;
  engine::Path path;
  size_t next = 0;
  for (auto _ : state) {
    // A zombie a few metres from the train: the common request of a frame.
    const auto& [start, end] = l.requests[next++ % l.requests.size()];
    pathfinder.FindPath(l.setup->Graph(0), start, start + glm::vec3(3.0f, 0.0f, 12.0f), path);
    benchmark::DoNotOptimize(path.vectorPath.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ScanGrid(benchmark::State& state) {
  Level& l = TheLevel();
  for (auto _ : state) l.setup->Scan();
  state.SetItemsProcessed(state.iterations() * kWidth * kDepth);
}

BENCHMARK(BM_AstarAcrossTheGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AstarShortHops)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfRequestsOneByOne)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfRequestsBatched)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScanGrid)->Unit(benchmark::kMillisecond);

class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) seconds[run.run_name.function_name] = run.GetAdjustedRealTime() * 1e-6;
  }
  std::map<std::string, double> seconds;  // per iteration (reported in microseconds)
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& s = reporter.seconds;
  if (s.contains("BM_AstarAcrossTheGrid"))
    fmt::print("rate: {:.0f} A* paths per second across the {} x {} grid (end to end)\n",
               1.0 / s.at("BM_AstarAcrossTheGrid"), kWidth, kDepth);
  if (s.contains("BM_AstarShortHops"))
    fmt::print("rate: {:.0f} A* paths per second for 12 m hops\n", 1.0 / s.at("BM_AstarShortHops"));
  if (s.contains("BM_AstarAcrossTheGrid") && s.contains("BM_AstarShortHops"))
    fmt::print("ratio: a path across the grid costs {:.1f}x a short hop\n",
               s.at("BM_AstarAcrossTheGrid") / s.at("BM_AstarShortHops"));
  if (s.contains("BM_FrameOfRequestsOneByOne"))
    fmt::print("rate: {:.0f} paths per second for a frame of {} zombies' requests to the train, one by one\n",
               kZombies / s.at("BM_FrameOfRequestsOneByOne"), kZombies);
  if (s.contains("BM_FrameOfRequestsBatched"))
    fmt::print("rate: {:.0f} paths per second for the same frame as one batch (shared searches, worker pool)\n",
               kZombies / s.at("BM_FrameOfRequestsBatched"));
  if (s.contains("BM_FrameOfRequestsOneByOne") && s.contains("BM_FrameOfRequestsBatched"))
    fmt::print("ratio: the batched frame is {:.1f}x as fast as one by one\n",
               s.at("BM_FrameOfRequestsOneByOne") / s.at("BM_FrameOfRequestsBatched"));
  benchmark::Shutdown();
  return 0;
}
