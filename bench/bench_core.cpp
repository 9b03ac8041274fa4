// Core engine costs: the per-frame update walk over many behaviours (of one type, and of two
// types taking turns) against a plain virtual-call loop over the same objects, and
// instantiate / destroy churn of a small template, each reported per object. Main thread only.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace {

class Mover : public engine::Behaviour {
 public:
  void Update() override { transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0.01f, 0, 0)); }
};

// A second type, so that no two neighbours in the walk share a type.
class Drifter : public engine::Behaviour {
 public:
  void Update() override { transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0, 0.01f, 0)); }
};

std::unique_ptr<engine::World> MakeWorld() {
  engine::WorldOptions o;
  o.fixedFrameTime = 1.0f / 60;
  return std::make_unique<engine::World>(o);
}

void BM_UpdateWalk(benchmark::State& state) {
  auto world = MakeWorld();
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("Mover").AddComponent<Mover>();
  world->Step();  // first-frame hooks
  for (auto _ : state) world->Step();
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateWalk)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateWalkTwoTypes(benchmark::State& state) {
  auto world = MakeWorld();
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = engine::GameObject::Create("Mover");
    if (i % 2 == 0)
      go.AddComponent<Mover>();
    else
      go.AddComponent<Drifter>();
  }
  world->Step();
  for (auto _ : state) world->Step();
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateWalkTwoTypes)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of the walk: the same behaviours' Update called in a loop, nothing else of a frame.
// The compiler sees the type here and calls Update without a virtual lookup.
void BM_PlainVirtualLoop(benchmark::State& state) {
  auto world = MakeWorld();
  const auto count = static_cast<int>(state.range(0));
  std::vector<Mover*> movers;
  for (int i = 0; i < count; ++i) movers.push_back(&engine::GameObject::Create("Mover").AddComponent<Mover>());
  world->Step();
  for (auto _ : state) {
    for (Mover* mover : movers) mover->Update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same over the two types taking turns, through the virtual hook as a loop must call it.
void BM_PlainVirtualLoopTwoTypes(benchmark::State& state) {
  auto world = MakeWorld();
  const auto count = static_cast<int>(state.range(0));
  std::vector<engine::Component*> all;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = engine::GameObject::Create("Mover");
    if (i % 2 == 0)
      all.push_back(&go.AddComponent<Mover>());
    else
      all.push_back(&go.AddComponent<Drifter>());
  }
  world->Step();
  for (auto _ : state) {
    for (engine::Component* c : all) c->Update();
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoopTwoTypes)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroyChurn(benchmark::State& state) {
  auto world = MakeWorld();
  engine::Templates::Register("BenchPair", [] {
    engine::GameObject& root = engine::GameObject::Create("Root");
    root.AddComponent<Mover>();
    engine::GameObject& child = engine::GameObject::Create("Child");
    child.transform().SetParent(&root.transform(), false);
    child.AddComponent<Mover>();
    return std::ref(root);
  });
  const auto perFrame = static_cast<int>(state.range(0));
  const engine::TemplateRef pair("BenchPair");
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) engine::Destroy(engine::Instantiate(pair));
    world->Step();
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(perFrame), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_InstantiateDestroyChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  if (t.contains("BM_UpdateWalk") && t.contains("BM_PlainVirtualLoop"))
    fmt::print(
        "ratio: a frame's update walk takes {:.2f}x the time of a plain virtual-call loop over the same {} "
        "behaviours\n",
        t.at("BM_UpdateWalk") / t.at("BM_PlainVirtualLoop"), 10000);
  if (t.contains("BM_UpdateWalkTwoTypes") && t.contains("BM_PlainVirtualLoopTwoTypes"))
    fmt::print(
        "ratio: with two behaviour types taking turns, the walk takes {:.2f}x the time of a plain virtual-call loop "
        "over the same {} behaviours\n",
        t.at("BM_UpdateWalkTwoTypes") / t.at("BM_PlainVirtualLoopTwoTypes"), 10000);
  benchmark::Shutdown();
  return 0;
}
