// Benchmark of the window backend: a frame of BackendTestScene stepped and drawn in a real
// window (vsync off, so the GPU path is measured, not the display's refresh) against the same
// scene stepped headless. Prints the frame rates and their ratio measured in this run. Without
// a display it says so and exits 0 (run it under xvfb-run). Depends on engine/backend, content.
// Main thread.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "content/testscene/BackendTestScene.h"
#include "engine/backend/Backend.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace {

std::unique_ptr<engine::Backend> gWindow;

// The source tree's assets (fonts for the scene's text), as an absolute path: this file's own
// path is relative to the build folder in ccache builds.
std::string AssetsDir() { return RAILWARDEN_ASSETS_DIR; }

std::unique_ptr<engine::World> SceneWorld(engine::Backend* backend) {
  auto world = std::make_unique<engine::World>(
      engine::WorldOptions{.fixedFrameTime = 1.0f / 60.0f, .seed = 1, .assetsDir = AssetsDir()});
  if (backend != nullptr) backend->Install(*world);
  engine::BootFirstScene(content::kBackendTestScene);
  world->Step(10);  // past scene loading and the first uploads
  return world;
}

void BM_HeadlessFrame(benchmark::State& state) {
  auto world = SceneWorld(nullptr);
  for (auto _ : state) world->Step();
}

void BM_WindowFrame(benchmark::State& state) {
  auto world = SceneWorld(gWindow.get());
  for (auto _ : state) {
    gWindow->PumpEvents(*world);
    world->Step();
  }
}

BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    gWindow = engine::CreateBackend({.headless = false, .title = "bench_backend", .vsync = false});
  } catch (const engine::BackendError& e) {
    fmt::print("bench_backend: {}; nothing to compare, run it under xvfb-run\n", e.what());
    return 0;
  }
  content::RegisterBackendTestScene();
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  if (t.contains("BM_HeadlessFrame") && t.contains("BM_WindowFrame")) {
    // Adjusted times are in the benchmarks' unit, microseconds.
    fmt::print("frames per second: window {:.0f}, headless {:.0f}\n", 1e6 / t.at("BM_WindowFrame"),
               1e6 / t.at("BM_HeadlessFrame"));
    fmt::print("ratio: a window frame takes {:.2f}x the time of a headless frame\n",
               t.at("BM_WindowFrame") / t.at("BM_HeadlessFrame"));
  }
  gWindow.reset();
  benchmark::Shutdown();
  return 0;
}
