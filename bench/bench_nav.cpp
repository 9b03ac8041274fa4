// Benchmark of grid navigation: A* paths per second on a 50 × 200 grid with obstacles scanned
// from box colliders, and the cost of the scan itself. Depends on engine/nav, engine/physics.
// Main thread only.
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
};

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
  for (auto _ : state) {
    const auto& [start, end] = l.requests[next++ % l.requests.size()];
    pathfinder.FindPath(l.setup->Graph(0), start, end, path);
    failures += path.error ? 1 : 0;
    benchmark::DoNotOptimize(path.vectorPath.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["failed"] = static_cast<double>(failures);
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
  benchmark::Shutdown();
  return 0;
}
