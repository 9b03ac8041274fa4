// Tests of the dollar spawner: a paid coin launches an icon from the coin's screen point
// through the main camera (where it lands on a screen-space canvas), the two switches, the
// particle where an icon arrives and at a purchase, the particle pool's growth, and a scene
// without a main camera (one error, no icons, no crash).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiObject.h"
#include "game/combat/ParticleController.h"
#include "game/economy/DollarObject.h"
#include "game/economy/DollarPool.h"
#include "game/economy/DolllarSpawner.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

const engine::TemplateRef kIcon("DollarSpawnerTestIcon");
// Kept apart from the icon's name because both templates are registered for the same test and the
// spawner uses both.
const engine::TemplateRef kParticle("DollarSpawnerTestParticle");

class DollarSpawnerTest : public engine::testing::TestWorld {
 protected:
  DollarSpawnerTest() {
    GameEvent::ResetForTests();
    RegisterGameAssets();
    engine::Templates::Register(kIcon.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("Icon");
      root.AddComponent<DollarObject>();
      return root;
    });
    engine::Templates::Register(kParticle.Name(), []() -> engine::GameObject& {
      engine::GameObject& root = engine::ui::UiObject::Create("Particle");
      auto& particles = root.AddComponent<engine::ParticleSystem>();
      // A short run without looping lets each particle end by itself, which the pool growth test
      // relies on.
      particles.main().duration = 0.2f;
      particles.main().loop = false;
      particles.emission().enabled = false;
      root.AddComponent<ParticleController>();
      return root;
    });
    wallet = std::make_shared<PlayerData>();
    setting = std::make_shared<GameSetting>();
    // With this range each coin pays 2, so three coins leave 6 in the wallet.
    setting->ReadFields({{"countDollarZombie", {{"x", 2}, {"y", 3}}}});
    // Keeps launched icons in launch order. The pointers belong to the world and are valid only
    // while it lives.
    GameEvent::OnSpawnDollar.Add([this](DollarObject& d) { spawned.push_back(&d); });
  }
  ~DollarSpawnerTest() override {
    // Scene objects are torn down before the events are cleared, and both happen before the
    // members that the listener refers to are destroyed.
    world.reset();
    GameEvent::ResetForTests();
  }

  // The tag is what makes this the main camera. It stands above and behind the origin and looks at
  // it, so coins paid near the origin lie in front of it.
  engine::Camera& MakeCamera() {
    engine::GameObject& go = engine::GameObject::Create("Main Camera");
    go.SetTag(engine::Camera::kMainCameraTag);
    go.transform().SetPosition({0, 10, -10});
    go.transform().LookAt(glm::vec3(0, 0, 0));
    return go.AddComponent<engine::Camera>();
  }
  // The level's layout: a screen-space canvas holding the pool, the spawner and the effects.
  DolllarSpawner& MakeSpawner(bool enabledDollar = true, bool enabledParticle = true) {
    canvas = &engine::ui::UiObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // Created before the Dollars object, which makes it child 0 of the canvas; the arrival test
    // looks it up by that index.
    engine::GameObject& effects = engine::ui::UiObject::Create("Effects", &canvas->transform());
    engine::GameObject& go = engine::ui::UiObject::Create("Dollars", &canvas->transform());
    // Inactive until both components are wired, so neither starts with a missing pool, prefab or
    // content.
    go.SetActive(false);
    pool = &go.AddComponent<DollarPool>();
    // Two icons are enough for two coins in flight; a third coin has to grow the pool.
    pool->SetStartSize(2);
    pool->SetPrefab(kIcon);
    auto& spawner = go.AddComponent<DolllarSpawner>();
    spawner.SetPool(pool);
    spawner.SetParticlePrafab(kParticle);
    spawner.SetContent(&effects.transform());
    spawner.SetEnabledDollar(enabledDollar);
    spawner.SetEnabledParticle(enabledParticle);
    go.SetActive(true);
    return spawner;
  }
  // Pays a coin standing at `position`, which raises its destroy event.
  void PayCoin(glm::vec3 position) {
    engine::GameObject& go = engine::GameObject::Create("Coin");
    // The coin needs its wallet and settings before it becomes active, so it is filled in while
    // switched off.
    go.SetActive(false);
    go.transform().SetPosition(position);
    MoneyObject& coin = go.AddComponent<MoneyObject>();
    coin.SetPlayerData(wallet);
    coin.SetGameSetting(setting);
    go.SetActive(true);
    // The jump begins and ends at the same spot, and the state is then set to Complete directly,
    // so the coin pays at once without any frames being run.
    coin.Jump(position);
    coin.SetCurrentState(MoneyObject::MoneyState::Complete);
  }
  // Hidden particles stay in the pool's list, so its size says nothing about how many are playing;
  // this picks out those that are.
  [[nodiscard]] static std::vector<engine::GameObject*> Active(const PoolGameObject& particles) {
    std::vector<engine::GameObject*> active;
    for (const auto& object : particles.Objects())
      if (object->ActiveSelf()) active.push_back(object.Get());
    return active;
  }

  std::shared_ptr<PlayerData> wallet;
  std::shared_ptr<GameSetting> setting;
  engine::GameObject* canvas = nullptr;
  DollarPool* pool = nullptr;
  std::vector<DollarObject*> spawned;
};

TEST_F(DollarSpawnerTest, PaidCoinLaunchesAnIconFromItsScreenPoint) {
  engine::Camera& camera = MakeCamera();
  MakeSpawner();
  const glm::vec3 coin(1.5f, 0.0f, 2.0f);
  // Computed through the same camera before the payment, as the expected place of the icon.
  const glm::vec3 screen = camera.WorldToScreenPoint(coin);
  // A positive z means the coin is in front of the camera; behind it the projected x and y would
  // be meaningless.
  ASSERT_GT(screen.z, 0.0f);

  PayCoin(coin);

  ASSERT_EQ(spawned.size(), 1u);
  DollarObject& icon = *spawned.front();
  EXPECT_EQ(&icon, pool->Objects().front().Get()) << "the first free icon of the pool";
  EXPECT_TRUE(icon.gameObject().ActiveSelf());
  EXPECT_EQ(icon.CurrentState(), DollarObject::DollarState::Move);
  EXPECT_EQ(icon.CurrentProgress(), 0.0f);
  // Only x and y are compared, as z of a screen point is a distance from the camera and not a
  // pixel position.
  EXPECT_NEAR(icon.transform().Position().x, screen.x, 1e-3);
  EXPECT_NEAR(icon.transform().Position().y, screen.y, 1e-3);
  // On the canvas (its centre at the middle of the screen) the icon sits at the same pixel.
  const glm::vec3 onCanvas = canvas->transform().InverseTransformPoint(icon.transform().Position());
  // The canvas measures from its centre and the screen from its corner, so half the size is added:
  // an icon at the centre has offset 0 and lands on width / 2.
  const auto size = engine::ui::UiObject::Rect(*canvas).rect();
  EXPECT_NEAR(onCanvas.x + size.width * 0.5f, screen.x, 1e-2);
  EXPECT_NEAR(onCanvas.y + size.height * 0.5f, screen.y, 1e-2);
}

TEST_F(DollarSpawnerTest, SecondCoinWhileTheFirstIconFliesTakesTheNextIcon) {
  MakeCamera();
  MakeSpawner();
  PayCoin({0, 0, 0});
  PayCoin({1, 0, 0});
  // No frames run between the coins, so both starting icons are still flying and the pool grows
  // from 2 to 3.
  PayCoin({2, 0, 0});
  ASSERT_EQ(spawned.size(), 3u);
  EXPECT_EQ(spawned[1], pool->Objects()[1].Get());
  EXPECT_EQ(pool->Objects().size(), 3u);
}

TEST_F(DollarSpawnerTest, NoIconWhileDollarsAreSwitchedOff) {
  MakeCamera();
  MakeSpawner(/*enabledDollar=*/false);
  PayCoin({0, 0, 0});
  EXPECT_TRUE(spawned.empty());
  // The pool is still filled while dollars are off, but none of its icons may be taken.
  for (const auto& icon : pool->Objects()) EXPECT_FALSE(icon->gameObject().ActiveSelf());
}

TEST_F(DollarSpawnerTest, ArrivedIconPlaysAParticleWhereItLanded) {
  MakeCamera();
  DolllarSpawner& spawner = MakeSpawner();
  // The test sets no particle count, so 20 is the spawner's own start size.
  ASSERT_EQ(spawner.ParticlePool()->Objects().size(), 20u);
  PayCoin({0, 0, 0});
  DollarObject& icon = *spawned.front();
  // Moved away from the launch point, so the particle's position can only come from where the icon
  // is on arrival.
  icon.transform().SetPosition({700, 40, 0});
  // 0.95 is past the arrival threshold of 0.9, which ends the flight and raises the destroy event
  // inside this call.
  icon.SetCurrentProgress(0.95f);
  const auto active = Active(*spawner.ParticlePool());
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.front()->transform().Position(), glm::vec3(700, 40, 0));
  EXPECT_EQ(active.front()->transform().Parent(), &canvas->transform().GetChild(0));
}

TEST_F(DollarSpawnerTest, ParticlesSwitchedOffStillPlayForAPurchase) {
  MakeCamera();
  DolllarSpawner& spawner = MakeSpawner(true, /*enabledParticle=*/false);
  PayCoin({0, 0, 0});
  // Ends the flight directly, without going through the progress value.
  spawned.front()->SetCurrentState(DollarObject::DollarState::Destroy);
  EXPECT_TRUE(Active(*spawner.ParticlePool()).empty());
  // A direct call ignores the particle switch, which governs only arriving icons.
  spawner.ShowParticle({120, 80, 0});
  const auto active = Active(*spawner.ParticlePool());
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active.front()->transform().Position(), glm::vec3(120, 80, 0));
}

TEST_F(DollarSpawnerTest, TwentyOneParticlesAtOnceGrowThePoolWhichKeepsThem) {
  MakeCamera();
  DolllarSpawner& spawner = MakeSpawner();
  // Nothing is stepped inside the loop, so no particle can finish and be reused: the first 20
  // calls empty the pool and the last one adds an object.
  for (int i = 0; i < 21; ++i) spawner.ShowParticle({float(i), 0, 0});
  EXPECT_EQ(spawner.ParticlePool()->Objects().size(), 21u);
  EXPECT_EQ(Active(*spawner.ParticlePool()).size(), 21u);
  Step(30);  // the particles hide themselves when done
  EXPECT_TRUE(Active(*spawner.ParticlePool()).empty());
  EXPECT_EQ(spawner.ParticlePool()->Objects().size(), 21u);
}

TEST_F(DollarSpawnerTest, WithoutAMainCameraCoinsLaunchNothingAndOneErrorSaysWhatIsMissing) {
  // Opened before the spawner exists, so an error raised while it is being enabled would be
  // counted as well.
  engine::ScopedLogCapture log;
  MakeSpawner();
  // Three coins but one expected error: the missing camera is reported once, not for each coin.
  for (int i = 0; i < 3; ++i) PayCoin({0, 0, 0});
  EXPECT_TRUE(spawned.empty());
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "main camera"));
  EXPECT_EQ(wallet->Money(), 6) << "the coins still pay";
}

TEST_F(DollarSpawnerTest, CameraEnabledAfterTheSpawnerIsFoundWhenTheFirstCoinPays) {
  engine::ScopedLogCapture log;
  // The reverse of the usual order: the spawner is enabled while there is no camera yet, and that
  // alone must not be logged as an error or remembered as a failure.
  MakeSpawner();
  MakeCamera();
  PayCoin({0, 0, 0});
  EXPECT_EQ(spawned.size(), 1u);
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0);
}

TEST_F(DollarSpawnerTest, DisabledSpawnerListensToNothing) {
  MakeCamera();
  DolllarSpawner& spawner = MakeSpawner();
  // Switches off the component alone; its game object and the pool on it stay active, so the
  // missing icon is due to the spawner no longer listening.
  spawner.SetEnabled(false);
  PayCoin({0, 0, 0});
  EXPECT_TRUE(spawned.empty());
}

}  // namespace
}  // namespace game
