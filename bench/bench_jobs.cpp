// Benchmark of parallel transform jobs: one move step over 100,000 transforms as a job on the
// worker pool, as the same loop on one thread, and as a loop over a packed vector of positions
// (the memory-bound limit). Prints the ratios measured in this run. Depends on engine/jobs.
// Main thread (the job runs on oneTBB workers).
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/jobs/TransformJob.h"

namespace {

using engine::TransformAccess;

constexpr int kCount = 100000;
constexpr float kStep = 1.0f / 60.0f;

struct Scene {
  std::unique_ptr<engine::World> world;
  std::vector<engine::Transform*> transforms;
  std::vector<glm::vec3> velocity;
  std::vector<glm::vec3> packed;
  engine::TransformAccessArray array;
};

Scene& TheScene() {
  static Scene scene = [] {
    Scene s;
    s.world = std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = kStep});
    for (int i = 0; i < kCount; ++i) {
      engine::Transform& t = engine::GameObject::Create("mover").transform();
      t.SetPosition({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
      s.transforms.push_back(&t);
      s.velocity.emplace_back(static_cast<float>(i % 7) - 3.0f, 0.0f, 1.0f);
      s.packed.push_back(t.Position());
    }
    s.array = engine::TransformAccessArray(s.transforms);
    return s;
  }();
  return scene;
}

// The step every variant applies to element i.
struct MoveJob {
  std::span<const glm::vec3> velocity;
  void Execute(int index, TransformAccess& t) {
    t.SetPosition(t.Position() + velocity[static_cast<size_t>(index)] * kStep);
  }
};

void BM_ParallelJob(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) engine::Schedule(s.array, MoveJob{s.velocity}).Complete();
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SingleThreadLoop(benchmark::State& state) {
  Scene& s = TheScene();
  MoveJob job{s.velocity};
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      TransformAccess access(s.transforms[static_cast<size_t>(i)]);
      job.Execute(i, access);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PackedVectorLoop(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    for (size_t i = 0; i < s.packed.size(); ++i) s.packed[i] += s.velocity[i] * kStep;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_ParallelJob)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SingleThreadLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PackedVectorLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  if (t.contains("BM_ParallelJob") && t.contains("BM_SingleThreadLoop") && t.contains("BM_PackedVectorLoop")) {
    fmt::print("ratio: parallel job is {:.2f}x faster than the same loop on one thread\n",
               t.at("BM_SingleThreadLoop") / t.at("BM_ParallelJob"));
    fmt::print("ratio: parallel job takes {:.2f}x the time of the packed-vector loop (memory-bound limit)\n",
               t.at("BM_ParallelJob") / t.at("BM_PackedVectorLoop"));
  }
  benchmark::Shutdown();
  return 0;
}
