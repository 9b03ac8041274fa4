// Benchmark of parallel transform jobs at 1,000 and 100,000 transforms: one move step as a job
// on the whole worker pool, as the same job on one worker, as the same step through transform
// accesses on one thread without a job, and as a loop over a packed vector of positions doing
// the same arithmetic (the memory-bound limit). Prints the ratios measured in this run.
// Depends on engine/jobs. Main thread (the pool's job runs on oneTBB workers; a job below the
// inline size, or with the pool held to one thread, runs on the calling thread).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <tbb/global_control.h>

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

constexpr int kSizes[] = {1000, 100000};
constexpr float kStep = 1.0f / 60.0f;

struct Movers {
  std::vector<engine::Transform*> transforms;
  std::vector<glm::vec3> velocity;
  std::vector<glm::vec3> packed;
  engine::TransformAccessArray array;
};

std::unique_ptr<engine::World>& TheWorld() {
  static auto world = std::make_unique<engine::World>(engine::WorldOptions{.fixedFrameTime = kStep});
  return world;
}

// One set of movers per size, in one world, built on first use.
Movers& TheMovers(int count) {
  static std::map<int, Movers> all;
  auto [it, added] = all.try_emplace(count);
  Movers& s = it->second;
  if (!added) return s;
  TheWorld();
  for (int i = 0; i < count; ++i) {
    engine::Transform& t = engine::GameObject::Create("mover").transform();
    t.SetPosition({static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
    s.transforms.push_back(&t);
    s.velocity.emplace_back(static_cast<float>(i % 7) - 3.0f, 0.0f, 1.0f);
    s.packed.push_back(t.Position());
  }
  s.array = engine::TransformAccessArray(s.transforms);
  return s;
}

// The step every variant applies to element i.
struct MoveJob {
  std::span<const glm::vec3> velocity;
  void Execute(int index, TransformAccess& t) {
    t.SetPosition(t.Position() + velocity[static_cast<size_t>(index)] * kStep);
  }
};

void ParallelJob(benchmark::State& state, int count) {
  Movers& s = TheMovers(count);
  for (auto _ : state) engine::Schedule(s.array, MoveJob{s.velocity}).Complete();
  state.SetItemsProcessed(state.iterations() * count);
}

void OneWorkerJob(benchmark::State& state, int count) {
  Movers& s = TheMovers(count);
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  for (auto _ : state) engine::Schedule(s.array, MoveJob{s.velocity}).Complete();
  state.SetItemsProcessed(state.iterations() * count);
}

void SingleThreadLoop(benchmark::State& state, int count) {
  Movers& s = TheMovers(count);
  MoveJob job{s.velocity};
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      TransformAccess access(s.transforms[static_cast<size_t>(i)]);
      job.Execute(i, access);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void PackedVectorLoop(benchmark::State& state, int count) {
  Movers& s = TheMovers(count);
  for (auto _ : state) {
    for (size_t i = 0; i < s.packed.size(); ++i) s.packed[i] += s.velocity[i] * kStep;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

std::string Name(const char* variant, int count) { return fmt::format("BM_{}/{}", variant, count); }

void RegisterAll() {
  for (int count : kSizes) {
    const std::pair<const char*, void (*)(benchmark::State&, int)> variants[] = {
        {"ParallelJob", ParallelJob},
        {"OneWorkerJob", OneWorkerJob},
        {"SingleThreadLoop", SingleThreadLoop},
        {"PackedVectorLoop", PackedVectorLoop}};
    for (const auto& [variant, body] : variants)
      benchmark::RegisterBenchmark(Name(variant, count).c_str(),
                                   [body, count](benchmark::State& state) { body(state, count); })
          ->Unit(benchmark::kMicrosecond)
          ->UseRealTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  const auto has = [&](const std::string& name) { return t.contains(name); };
  for (int count : kSizes) {
    const std::string pool = Name("ParallelJob", count), one = Name("OneWorkerJob", count),
                      loop = Name("SingleThreadLoop", count), packed = Name("PackedVectorLoop", count);
    if (has(pool) && has(one))
      fmt::print("ratio: at {} transforms one worker takes {:.2f}x the time of the worker pool\n", count,
                 t.at(one) / t.at(pool));
    if (has(one) && has(packed))
      fmt::print("ratio: at {} transforms the job on one worker takes {:.2f}x the time of the packed loop\n", count,
                 t.at(one) / t.at(packed));
    if (has(loop) && has(packed))
      fmt::print(
          "ratio: at {} transforms the loop through transform accesses takes {:.2f}x the time of the packed loop\n",
          count, t.at(loop) / t.at(packed));
  }
  benchmark::Shutdown();
  TheWorld().reset();
  return 0;
}
