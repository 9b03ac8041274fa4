// Benchmark of a whole headless run: boot through the start-up into the level scene in CPU
// time, then one level played by the scripted player (lobby, ride, final fight, complete window,
// continue into the next lobby) stepped headless at full speed with the fixed frame time,
// reported as a multiple of real time. Depends on content, game/flow, engine/services. Main
// thread (workers run the jobs and hops).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/RatioReporter.h"
#include "content/Content.h"
#include "content/startup/StartupContent.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/flow/GameManager.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
// A level takes about a minute and a quarter; far more frames mean the scripted player is stuck.
constexpr int kLevelFrameLimit = 60 * 60 * 5;
// Far more than the start-up's own waits take at the fixed frame time.
constexpr int kBootFrameLimit = 60 * 60;

double CpuSeconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Process CPU spent before main: the dynamic loader mapping and linking the libraries, and their
// constructors, which a run pays before any of its own code.
double gCpuBeforeMain = 0;

struct Run {
  Run() { std::filesystem::create_directories(saves); }
  ~Run() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
  }
  std::filesystem::path saves =
      std::filesystem::temp_directory_path() / fmt::format("bench-level-{}", std::random_device{}());
  std::unique_ptr<engine::World> world;
  int bootFrames = 0;
  double bootProcessCpu = 0;
  double bootMainCpu = 0;
  double levelProcessCpu = 0;
  double levelMainCpu = 0;
  int levelFrames = 0;
};

Run& TheRun() {
  static Run run;
  return run;
}

bool InLevel() { return engine::SceneManager::GetActiveScene().Name() == content::kLevelScene; }

// Boots as the executable does, headless, and steps until the level scene is the active one.
void Boot(Run& run) {
  const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  run.world = std::make_unique<engine::World>(engine::WorldOptions{
      .fixedFrameTime = kFrameTime, .seed = 1, .assetsDir = RAILWARDEN_ASSETS_DIR, .dataDir = run.saves.string()});
  engine::Services::InstallLocal({});
  content::RegisterContent();
  content::SetRunTools({.autoplay = true});
  engine::BootFirstScene(content::FirstScene());
  while (!InLevel()) {
    if (++run.bootFrames > kBootFrameLimit)
      throw std::runtime_error(fmt::format("bench_level: no level scene after {} frames", kBootFrameLimit));
    run.world->Step();
  }
  run.bootProcessCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
  run.bootMainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main;
}

void BM_BootToLevel(benchmark::State& state) {
  for (auto _ : state) Boot(TheRun());
}
BENCHMARK(BM_BootToLevel)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessLevel(benchmark::State& state) {
  Run& run = TheRun();
  for (auto _ : state) {
    if (!run.world) {
      state.PauseTiming();
      Boot(run);
      state.ResumeTiming();
    }
    const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    // From the first lobby to the next one: the level-complete window's continue ends it.
    bool completed = false;
    run.levelFrames = 0;
    const game::GameManager* manager = nullptr;
    for (;;) {
      run.world->Step();
      if (++run.levelFrames > kLevelFrameLimit)
        throw std::runtime_error(fmt::format("bench_level: no level completed in {} frames", kLevelFrameLimit));
      // Looked up once: a scan of every object each frame would be measured with the level.
      if (manager == nullptr) manager = engine::FindObjectOfType<game::GameManager>();
      if (manager == nullptr) continue;
      if (manager->CurrentState() == game::GameState::LevelComplete) completed = true;
      if (completed && manager->CurrentState() == game::GameState::Lobby) break;
    }
    run.levelProcessCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
    run.levelMainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main;
  }
}
BENCHMARK(BM_HeadlessLevel)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  gCpuBeforeMain = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  const Run& run = TheRun();
  if (t.contains("BM_BootToLevel")) {
    fmt::print(
        "boot to the lobby (the level scene): {:.1f} ms of process CPU ({:.1f} ms on the main thread) over {} "
        "frames\n",
        run.bootProcessCpu * 1e3, run.bootMainCpu * 1e3, run.bootFrames);
    fmt::print("boot before main (loading and linking the libraries, their constructors): {:.1f} ms of process CPU\n",
               gCpuBeforeMain * 1e3);
  }
  if (t.contains("BM_HeadlessLevel")) {
    // Adjusted times are in the benchmark's unit, milliseconds.
    const double levelSeconds = run.levelFrames * static_cast<double>(kFrameTime);
    fmt::print("ratio: the headless autoplayed level runs {:.1f}x real time ({:.0f} s of level in {:.2f} s)\n",
               levelSeconds / (t.at("BM_HeadlessLevel") * 1e-3), levelSeconds, t.at("BM_HeadlessLevel") * 1e-3);
    fmt::print("ratio: the level's process CPU is {:.2f}x its main thread's CPU\n",
               run.levelProcessCpu / run.levelMainCpu);
  }
  benchmark::Shutdown();
  TheRun().world.reset();
  return 0;
}
