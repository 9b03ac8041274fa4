// Tests of the shipped floating money texts: the level's manager shows "+N $" over each paying
// coin and the text hides itself after its rise, handing itself back to the pool; texts of coins
// paying together never cover each other; the text reads at 4.5:1 or better whatever lies behind
// its plate and never takes the HUD's clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/level/FloatingTextTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/MoneyObject.h"
#include "game/economy/MoneyObjectUi.h"
#include "game/economy/MoneyUiPool.h"
#include "game/economy/PlayerData.h"
#include "game/economy/WorldMessageManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSetting.h"
#include "tests/support/Contrast.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;

using engine::testing::Contrast;
using engine::testing::Over;

// Pays coins through the real event path and inspects the texts that the level's message manager
// takes from its pool. Pay() builds a throwaway coin and completes it, the manager answers with a
// text at the coin's screen point, and Shown() picks the visible texts out of the pool. The
// manager has to be built before a coin pays, and the fixture's camera must exist because world
// points are projected through it. Events are static and are cleared around each test.
class FloatingTextTemplateTest : public engine::testing::TestWorld {
 protected:
  FloatingTextTemplateTest() {
    game::GameEvent::ResetForTests();
    content::RegisterFloatingTextTemplates();
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().LookAt(glm::vec3(0, 0, 0));
    camera = &cameraObject.AddComponent<engine::Camera>();
  }
  ~FloatingTextTemplateTest() override {
    world.reset();
    game::GameEvent::ResetForTests();
  }

  // A coin worth exactly `value` at `position` pays into a wallet.
  void Pay(int value, glm::vec3 position) {
    auto setting = std::make_shared<game::GameSetting>();
    // The upper end of the range is exclusive, so x = value and y = value + 1 leave a single
    // possible amount: Pay(4) sets 4 to 5 and shows "+4 $".
    setting->ReadFields({{"countDollarZombie", {{"x", value}, {"y", value + 1}}}});
    engine::GameObject& go = engine::GameObject::Create("Coin");
    // The coin is kept inactive until its wallet and setting are in place, so it does not start up
    // without them.
    go.SetActive(false);
    go.transform().SetPosition(position);
    auto& coin = go.AddComponent<game::MoneyObject>();
    coin.SetPlayerData(std::make_shared<game::PlayerData>());
    coin.SetGameSetting(setting);
    go.SetActive(true);
    coin.Jump(position);
    // Reaching Complete is what pays; no Step is needed, and callers read the text straight away.
    coin.SetCurrentState(game::MoneyObject::MoneyState::Complete);
  }
  // Hidden texts stay in the pool, so its size says nothing about what is on screen. The pointers
  // follow the pool's order and do not own the texts.
  [[nodiscard]] static std::vector<game::MoneyObjectUi*> Shown(const game::MoneyUiPool& pool) {
    std::vector<game::MoneyObjectUi*> shown;
    for (const auto& text : pool.Objects())
      if (text->gameObject().ActiveSelf()) shown.push_back(text.Get());
    return shown;
  }

  engine::Camera* camera = nullptr;
};

TEST_F(FloatingTextTemplateTest, PaidCoinShowsItsValueWhichRisesAndHandsItselfBack) {
  game::WorldMessageManager& manager = content::BuildWorldMessages();
  game::MoneyUiPool& pool = *manager.Pool();
  EXPECT_EQ(manager.CurrentTypeMessage(), game::WorldMessageManager::TypeMessage::MoreMessage);
  // Remembered so that the end of the test can show that the second payment reused a text instead
  // of growing the pool.
  const size_t made = pool.Objects().size();
  EXPECT_TRUE(Shown(pool).empty());

  const glm::vec3 coin{1.0f, 0.0f, 2.0f};
  Pay(4, coin);
  ASSERT_EQ(Shown(pool).size(), 1u);
  game::MoneyObjectUi& text = *Shown(pool).front();
  EXPECT_EQ(text.Text()->text(), "+4 $");
  const glm::vec3 screen = camera->WorldToScreenPoint(coin);
  EXPECT_NEAR(text.transform().Position().x, screen.x, 1e-3f);
  EXPECT_NEAR(text.transform().Position().y, screen.y, 1e-3f);

  // The rise is measured on the inner text, while the check above places the outer object at the
  // coin's point.
  const float startY = text.Text()->transform().Position().y;
  Step(30);
  EXPECT_TRUE(text.gameObject().ActiveSelf());
  EXPECT_GT(text.Text()->transform().Position().y, startY + 20.0f) << "rising over the coin's point";
  const engine::ui::Image* plate = text.GetComponentInChildren<engine::ui::Image>();
  ASSERT_NE(plate, nullptr);
  // Rect() takes a non-const object, hence the cast; the size is only read.
  EXPECT_GE(engine::ui::UiObject::Rect(const_cast<engine::GameObject&>(plate->gameObject())).sizeDelta().x,
            text.Text()->preferredWidth())
      << "the plate covers the whole text";

  // The text's whole life is stepped on top of the 30 frames already passed, which leaves half a
  // second to spare.
  Step(static_cast<int>(content::kMoneyTextLife * 60.0f));
  EXPECT_FALSE(text.gameObject().ActiveSelf()) << "hidden after its rise";
  Pay(5, coin);
  EXPECT_EQ(Shown(pool), std::vector<game::MoneyObjectUi*>{&text}) << "the hidden text is shown again";
  EXPECT_EQ(text.Text()->text(), "+5 $");
  EXPECT_EQ(pool.Objects().size(), made);
}

TEST_F(FloatingTextTemplateTest, TextsOfCoinsPayingTogetherNeverCoverEachOther) {
  game::MoneyUiPool& pool = *content::BuildWorldMessages().Pool();
  // A zombie's five coins, a hand's width apart, pay in the same frame.
  for (int i = 0; i < 5; ++i) Pay(3 + i, {0.2f * static_cast<float>(i), 0.0f, 1.0f + 0.15f * static_cast<float>(i)});
  // Ten frames let the texts begin to rise while all five are still shown, so the check covers
  // moving texts and not just their starting places.
  Step(10);
  const auto shown = Shown(pool);
  ASSERT_EQ(shown.size(), 5u);
  const auto plateRect = [](const game::MoneyObjectUi& text) {
    const auto* plate = text.GetComponentInChildren<engine::ui::Image>();
    return engine::ui::UiObject::Rect(const_cast<engine::GameObject&>(plate->gameObject())).WorldCorners();
  };
  for (size_t a = 0; a < shown.size(); ++a) {
    for (size_t b = a + 1; b < shown.size(); ++b) {
      const auto ra = plateRect(*shown[a]);
      const auto rb = plateRect(*shown[b]);
      // Corners 0 and 2 are the lower left and upper right. Two upright rectangles are apart when
      // one ends before the other begins on either axis; plates that merely touch pass because of
      // the <=.
      const bool apart = ra[2].x <= rb[0].x || rb[2].x <= ra[0].x || ra[2].y <= rb[0].y || rb[2].y <= ra[0].y;
      EXPECT_TRUE(apart) << shown[a]->Text()->text() << " covers " << shown[b]->Text()->text();
    }
  }
}

TEST_F(FloatingTextTemplateTest, TextReadsOnItsPlateOverAnyBackgroundAndLetsClicksThrough) {
  game::WorldMessageManager& manager = content::BuildWorldMessages();
  game::MoneyObjectUi& text = *manager.Pool()->Objects().front();
  // No coin has paid yet, so the text is hidden and its plate is found only with the flag that
  // includes inactive objects.
  const engine::ui::Image* plate = text.GetComponentInChildren<engine::ui::Image>(true);
  ASSERT_NE(plate, nullptr);
  for (const Color& behind : {Color::White(), Color::Black(), Color{1.0f, 0.84f, 0.2f, 1.0f}}) {
    // The plate may be translucent, so what lies behind it shifts the colour the text is read
    // against. White and black are the extremes, and the text's own alpha is blended in the same
    // way before the contrast is taken.
    const Color backing = Over(plate->color(), behind);
    EXPECT_GE(Contrast(Over(text.Text()->color(), backing), backing), 4.5);
  }
  EXPECT_FALSE(plate->raycastTarget());
  EXPECT_FALSE(text.Text()->raycastTarget());
}

}  // namespace
