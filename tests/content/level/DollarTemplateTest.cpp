// Tests of the shipped "Coin", "DollarIcon" and "DollarParticle" templates: the coin's jump
// curve and idle time, the icon and particle under a screen-space canvas, and the whole path
// from a paid coin to an icon and, on its arrival, a particle that hides itself.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/level/EconomyTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/combat/ParticleController.h"
#include "game/economy/DollarObject.h"
#include "game/economy/DollarPool.h"
#include "game/economy/DolllarSpawner.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/MoneySpawer.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/GameAssets.h"
#include "game/flow/GameEvent.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Builds the shipped economy templates in a small test world with one canvas, checks the coin and
// the icon alone, and then runs the whole chain. In the chain, completing a coin leads to
// OnSpawnDollar with an icon, and that icon's progress then brings a particle out of the spawner's
// pool. The events and the coin pool are static state, so the fixture clears them both before and
// after a test. The spawners must be active and the listener added before a coin is completed.
class DollarTemplateTest : public engine::testing::TestWorld {
 protected:
  DollarTemplateTest() {
    GameEvent::ResetForTests();
    PoolMoneyObject::ResetForTests();
    RegisterGameAssets();
    content::RegisterEconomyTemplates();
    canvas = &engine::ui::UiObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }
  // The world goes first, so its objects are destroyed before the static events and the coin pool
  // are cleared. The resets then keep this test's leftovers from the next one.
  ~DollarTemplateTest() override {
    world.reset();
    GameEvent::ResetForTests();
    PoolMoneyObject::ResetForTests();
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(DollarTemplateTest, CoinJumpsUpToAboutPointFourAndBackWithTheDefaultIdleTime) {
  MoneyObject& coin = engine::InstantiateAs<MoneyObject>(engine::TemplateRef("Coin"));
  const auto& curve = coin.CurveJump();
  EXPECT_NEAR(curve.Evaluate(0.0f), 0.0f, 1e-4);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.4f, 0.05f);
  EXPECT_NEAR(curve.Evaluate(1.0f), 0.0f, 1e-4);
  // The ends are checked above with a tolerance; these samples between them catch a curve that has
  // the right peak but dips to the ground in mid-flight.
  for (float t = 0.05f; t < 1.0f; t += 0.05f) EXPECT_GT(curve.Evaluate(t), 0.0f) << t;
  EXPECT_FLOAT_EQ(coin.TimeLife(), 0.3f);
}

TEST_F(DollarTemplateTest, IconIsAGreenImageWithADollarSign) {
  engine::GameObject& icon = engine::Instantiate(engine::TemplateRef("DollarIcon"), &canvas->transform());
  ASSERT_NE(icon.GetComponent<DollarObject>(), nullptr);
  auto* image = icon.GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->color().g, image->color().r);
  EXPECT_FALSE(image->raycastTarget()) << "a flying icon must not take the HUD's clicks";
  auto* text = icon.GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "$");
}

TEST_F(DollarTemplateTest, PaidCoinFliesAsAnIconAndItsArrivalBurstHidesItself) {
  engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag(engine::Camera::kMainCameraTag);
  cameraObject.transform().SetPosition({0, 8, -8});
  cameraObject.transform().LookAt(glm::vec3(0.0f));
  auto& camera = cameraObject.AddComponent<engine::Camera>();

  // The level's layout: the coin spawner, the icons and the particles under the canvas.
  engine::GameObject& holder = engine::ui::UiObject::Create("Money", &canvas->transform());
  // The holder stays inactive while its components get their prefabs, pool and size, so activating
  // it below starts them with everything set.
  holder.SetActive(false);
  holder.AddComponent<MoneySpawer>().SetPrefabMoney(engine::TemplateRef("Coin"));
  auto& pool = holder.AddComponent<DollarPool>();
  pool.SetStartSize(5);
  pool.SetPrefab(engine::TemplateRef("DollarIcon"));
  auto& spawner = holder.AddComponent<DolllarSpawner>();
  spawner.SetPool(&pool);
  spawner.SetParticlePrafab(engine::TemplateRef("DollarParticle"));
  holder.SetActive(true);
  std::vector<DollarObject*> icons;
  GameEvent::OnSpawnDollar.Add([&](DollarObject& icon) { icons.push_back(&icon); });

  MoneyObject& coin = PoolMoneyObject::GetMoneyObject();
  coin.transform().SetPosition({1, 0, 1});
  coin.gameObject().SetActive(true);
  coin.Jump({1, 0, 1});
  // Completing the coin by hand skips the wait for its jump. The icon is expected at once, with no
  // Step in between.
  coin.SetCurrentState(MoneyObject::MoneyState::Complete);

  ASSERT_EQ(icons.size(), 1u);
  // Under a screen-space canvas a position is in pixels, so the icon must start at the coin's
  // projected point, not at its world position.
  const glm::vec3 screen = camera.WorldToScreenPoint({1, 0, 1});
  EXPECT_NEAR(icons[0]->transform().Position().x, screen.x, 1e-3);
  EXPECT_NEAR(icons[0]->transform().Position().y, screen.y, 1e-3);

  // Progress is set directly instead of stepping through the flight; 0.9 already counts as
  // arrival, since the burst is looked for right after it.
  icons[0]->SetCurrentProgress(0.9f);
  std::vector<engine::GameObject*> bursts;
  // The pool may also hold hidden particles, so the active ones are what tells how many bursts
  // were shown.
  for (const auto& particle : spawner.ParticlePool()->Objects())
    if (particle->ActiveSelf()) bursts.push_back(particle.Get());
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->transform().Position(), icons[0]->transform().Position());
  Step(60);
  EXPECT_FALSE(bursts[0]->ActiveSelf()) << "the burst hides itself once its effect ends";
}

}  // namespace
}  // namespace game
