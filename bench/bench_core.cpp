// Core engine costs: the per-frame update walk over many behaviours, and instantiate /
// destroy churn of a small template, each reported per object.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace {

class Mover : public engine::Behaviour {
 public:
  void Update() override { transform().SetLocalPosition(transform().LocalPosition() + glm::vec3(0.01f, 0, 0)); }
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

BENCHMARK_MAIN();
