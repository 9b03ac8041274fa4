// Load test of the level's game logic at its peak: 200 zombies walking, 500 bullets flying and
// 300 coins jumping while the longest train (six cars, a turret at its top level on each of its
// twelve points) fights and the zombie spawner tries to top the crowd up. The level is the real
// one, driven by its game flow from the lobby into a ride. One frame of the update walk (every
// registered game object — turrets and the five movement jobs included — and the spawner's step)
// per object, with the jobs on the whole worker pool and on one worker, and the whole World::Step
// of the same load (physics, rendering and the rest of the frame) against it, and one physics
// step of that load alone.
// Main thread (the jobs run on oneTBB workers).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <tbb/global_control.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/RatioReporter.h"
#include "content/Content.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/Bullet.h"
#include "game/combat/Enemy.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/EnemyMove.h"
#include "game/combat/PoolGameObject.h"
#include "game/combat/Turret.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/flow/JobSystem.h"
#include "game/flow/MonoCache.h"
#include "game/world/TrainController.h"

namespace {

constexpr int kZombies = 200;
constexpr int kBullets = 500;
constexpr int kCoins = 300;
// Four bought cars behind the two default ones, two points each.
constexpr int kBoughtCars = 4;
constexpr int kTurrets = 2 * (2 + kBoughtCars);
constexpr int kObjects = kZombies + kBullets + kCoins + kTurrets;

// Every point of the longest train holds a turret of its kind at the top level: the lead car's
// points take a hero and a gun, every other car's a gun and a hero.
std::string TurretsOnEveryPoint() {
  std::string records;
  for (int point = 0; point < kTurrets; ++point) {
    const int kind = point < 2 ? point : (point % 2 == 0 ? 1 : 0);
    records += fmt::format(R"({}{{"turretType":{},"idPoint":{},"Level":2}})", point == 0 ? "" : ",", kind, point);
  }
  return R"({"data":[)" + records + "]}";
}

std::string AssetsDir() { return RAILWARDEN_ASSETS_DIR; }

// A level with a train standing on its rail and every kind of moving object in flight.
class LoadedLevel {
 public:
  LoadedLevel() {
    _world = std::make_unique<engine::World>(engine::WorldOptions{
        .fixedFrameTime = 1.0f / 60.0f, .seed = 1, .assetsDir = AssetsDir(), .dataDir = _saves.string()});
    // The world's save store: the longest train with a top-level turret on every point.
    engine::Prefs::SetInt("JV_LevelTrain", kBoughtCars);
    engine::Prefs::SetString("JV_TurretsData", TurretsOnEveryPoint());
    content::RegisterContent();
    engine::SceneRegistry::Register("BenchLevel", "Scenes/",
                                    [this](engine::Scene) { _level = content::BuildLevelWorld(); });
    // Coins that never land and bullets that never expire keep the load constant.
    auto setting = engine::Resources::Load<game::GameSetting>("GameSetting");
    engine::FromJsonInto(nlohmann::json::parse(R"({"speedJumpMoney": 0, "delaySpawnStartLevel": 1000})"), *setting);
    engine::SceneManager::LoadScene("BenchLevel");
    // The flow's first lobby loads a location, which needs the finished scene's pathfinding.
    _manager = engine::Ref<game::GameManager>(&content::StartGameFlow(_level));
    _world->Step(2);
    // The start button's press: the ride begins with the train built from the saves.
    _manager->StartGame();
    if (_manager->CurrentState() != game::GameState::Game)
      throw std::runtime_error("bench_game: the game flow did not start the ride from its lobby");
    game::TrainController* train = _manager->CurrentPlayer();
    if (train == nullptr) throw std::runtime_error("bench_game: the ride started without a train");
    train->SetState(game::TrainState::Idle);
    if (train->CountRailCar() != 2 + kBoughtCars)
      throw std::runtime_error(fmt::format("bench_game: the train has {} cars", train->CountRailCar()));
    engine::Transform& target = train->TargetRailCar();
    const glm::vec3 centre = target.Position();

    game::PoolGameObject zombies(engine::TemplateRef("Zombie"), nullptr, 0);
    for (int i = 0; i < kZombies; ++i) {
      engine::GameObject& object = zombies.CreateObject();
      auto* enemy = object.GetComponent<game::Enemy>();
      enemy->SetCurrentState(game::EnemyState::StandUp);
      enemy->SetLevel(1000);
      enemy->Move().SetTarget(&target);
      object.transform().SetPosition(
          centre + glm::vec3(engine::Random::Range(-20.0f, 20.0f), 0.0f, engine::Random::Range(10.0f, 60.0f)));
      object.SetActive(true);
    }
    // Stand-up clips end and the paths arrive.
    _world->Step(90);
    // Shots of the bench's own pools, at the scene root as the turrets' are.
    game::PoolGameObject bullets(engine::TemplateRef("Bullet"), nullptr, 0);
    game::PoolGameObject rockets(engine::TemplateRef("Rocket"), nullptr, 0);
    for (int i = 0; i < kBullets; ++i)
      Fire(i % 8 == 0 ? rockets : bullets, centre + glm::vec3(0.0f, 1.6f, 0.0f),
           glm::normalize(engine::Random::InsideUnitSphere()) * 0.1f);
    for (game::MonoCache* object : game::MonoCache::AllUpdate()) {
      if (auto* bullet = dynamic_cast<game::Bullet*>(object)) bullet->timeLife = 1e9f;
    }
    for (int i = 0; i < kCoins; ++i) {
      game::MoneyObject& coin = game::PoolMoneyObject::GetMoneyObject();
      coin.transform().SetPosition(centre + glm::vec3(0.0f, 1.0f, 5.0f));
      coin.gameObject().SetActive(true);
      coin.Jump(centre + glm::vec3(engine::Random::Range(-1.0f, 1.0f), 0.0f, 5.0f));
    }
    auto* jobs = _level.jobSystem.Get();
    using Kind = game::JobSystem::Kind;
    // The crowd is above the spawner's cap, so the measured step finds no room and the load stays.
    if (_level.enemyManager->SpawnEnemy() != nullptr)
      throw std::runtime_error(fmt::format("bench_game: the spawner added a zombie to {} (cap {})",
                                           _level.enemyManager->CurrentCountEnemy(),
                                           _level.enemyManager->CurrentCap()));
    int turrets = 0;
    for (game::MonoCache* object : game::MonoCache::AllUpdate())
      turrets += dynamic_cast<game::Turret*>(object) != nullptr ? 1 : 0;
    // The turrets may have fired already: at least the bullets shot here fly.
    if (jobs->Count(Kind::Enemy) < kZombies || jobs->Count(Kind::Bullet) < kBullets ||
        jobs->Count(Kind::Money) != kCoins || turrets != kTurrets) {
      throw std::runtime_error(fmt::format("bench_game: {} zombies, {} bullets, {} coins, {} turrets registered",
                                           jobs->Count(Kind::Enemy), jobs->Count(Kind::Bullet),
                                           jobs->Count(Kind::Money), turrets));
    }
  }

  // The whole frame: input, fixed steps with physics, the walk, rendering, destroys.
  void FullStep() { _world->Step(); }

  // One physics step alone (sync, simulation, contacts and their hooks) over what a frame moved.
  static void PhysicsStep() { engine::World::Current().System<engine::PhysicsWorld>().OnFixedStep(); }

  // The five movement batches alone.
  void JobsOnly() { _level.jobSystem->TickUpdate(); }

  // One frame of game logic: the driver's walk over every registered game object (the turrets and
  // the job system with its five batches included), then the spawner's step, which finds the
  // crowd at its cap.
  void UpdateWalk() {
    const auto& list = game::MonoCache::AllUpdate();
    for (size_t i = 0; i < list.size(); ++i) list[i]->TickUpdate();
    benchmark::DoNotOptimize(_level.enemyManager->SpawnEnemy());
  }

 private:
  // A shot from `pool` fired from `from` along `direction`.
  static void Fire(game::PoolGameObject& pool, const glm::vec3& from, const glm::vec3& direction) {
    engine::GameObject& object = pool.GetFreeObject();
    object.transform().SetPosition(from);
    object.transform().SetRotation(engine::LookRotation(direction));
    auto* bullet = object.GetComponent<game::Bullet>();
    if (bullet == nullptr) throw std::logic_error("bench_game: a shot template has no Bullet on its root");
    bullet->Shot(direction);
  }

  // Saves of the run go to a folder of their own, removed afterwards.
  struct Folder {
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / fmt::format("bench-game-{}", std::random_device{}());
    [[nodiscard]] std::string string() const { return path.string(); }
  } _saves;
  std::unique_ptr<engine::World> _world;
  content::LevelWorld _level;
  engine::Ref<game::GameManager> _manager;
};

enum class Measured { UpdateWalk, JobsOnly, FullStep, PhysicsStep };

void Run(benchmark::State& state, Measured measured = Measured::UpdateWalk) {
  LoadedLevel level;
  for (auto _ : state) {
    switch (measured) {
      case Measured::UpdateWalk:
        level.UpdateWalk();
        break;
      case Measured::JobsOnly:
        level.JobsOnly();
        break;
      case Measured::FullStep:
        level.FullStep();
        break;
      case Measured::PhysicsStep:
        // A frame moves the crowd, the shots and the coins (its own fixed steps included); the
        // step measured then finds them where that frame left them.
        state.PauseTiming();
        level.FullStep();
        state.ResumeTiming();
        level.PhysicsStep();
        break;
    }
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(kObjects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LevelFrameParallel(benchmark::State& state) { Run(state); }
BENCHMARK(BM_LevelFrameParallel)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LevelFrameOneWorker(benchmark::State& state) {
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  Run(state);
}
BENCHMARK(BM_LevelFrameOneWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JobsParallel(benchmark::State& state) { Run(state, Measured::JobsOnly); }
BENCHMARK(BM_JobsParallel)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_JobsOneWorker(benchmark::State& state) {
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  Run(state, Measured::JobsOnly);
}
BENCHMARK(BM_JobsOneWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WorldStepPeak(benchmark::State& state) { Run(state, Measured::FullStep); }
BENCHMARK(BM_WorldStepPeak)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WorldStepPeakOneCore(benchmark::State& state) {
  tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
  Run(state, Measured::FullStep);
}
BENCHMARK(BM_WorldStepPeakOneCore)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PhysicsStepPeak(benchmark::State& state) { Run(state, Measured::PhysicsStep); }
BENCHMARK(BM_PhysicsStepPeak)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& t = reporter.times;
  if (t.contains("BM_LevelFrameParallel") && t.contains("BM_LevelFrameOneWorker")) {
    fmt::print(
        "frame of game logic with {} zombies, {} bullets, {} coins, {} turrets and the spawner: {:.0f} ns per "
        "object in parallel, {:.0f} ns on one worker\n",
        kZombies, kBullets, kCoins, kTurrets, t.at("BM_LevelFrameParallel") * 1000.0 / kObjects,
        t.at("BM_LevelFrameOneWorker") * 1000.0 / kObjects);
    fmt::print("ratio: one worker takes {:.2f}x the time of the whole worker pool\n",
               t.at("BM_LevelFrameOneWorker") / t.at("BM_LevelFrameParallel"));
  }
  if (t.contains("BM_JobsParallel") && t.contains("BM_JobsOneWorker")) {
    fmt::print("ratio: the five movement batches alone take {:.2f}x the time on one worker\n",
               t.at("BM_JobsOneWorker") / t.at("BM_JobsParallel"));
  }
  if (t.contains("BM_WorldStepPeak") && t.contains("BM_LevelFrameParallel")) {
    fmt::print("full World::Step at peak load: {:.3f} ms (jobs on one worker {:.3f} ms), game logic alone {:.3f} ms\n",
               t.at("BM_WorldStepPeak") * 1e-3,
               t.contains("BM_WorldStepPeakOneCore") ? t.at("BM_WorldStepPeakOneCore") * 1e-3 : 0.0,
               t.at("BM_LevelFrameParallel") * 1e-3);
    fmt::print("ratio: the full World::Step takes {:.1f}x the time of the game logic alone\n",
               t.at("BM_WorldStepPeak") / t.at("BM_LevelFrameParallel"));
  }
  if (t.contains("BM_WorldStepPeak") && t.contains("BM_PhysicsStepPeak")) {
    fmt::print("physics step at peak load: {:.3f} ms\n", t.at("BM_PhysicsStepPeak") * 1e-3);
    fmt::print("ratio: one physics step takes {:.2f}x the time of the full World::Step\n",
               t.at("BM_PhysicsStepPeak") / t.at("BM_WorldStepPeak"));
  }
  benchmark::Shutdown();
  return 0;
}
