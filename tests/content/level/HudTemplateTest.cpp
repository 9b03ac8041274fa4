// Tests of the level's HUD canvas in the level world: the windows each published game state
// opens, the texts ("Level 1", "LVL 1 \n COMPLETE", the money), the card list in the lobby with
// "MAX LVL" on a card at its maximum, the progress bar following the riding train, the layout at
// a landscape and a portrait window size, and the contrast of the shipped texts (HUD, the default
// UX's windows, the splash screen) against what is drawn behind them.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/level/CardListContent.h"
#include "content/level/GameFlowContent.h"
#include "content/level/LevelWorld.h"
#include "content/ux/UxContent.h"
#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/economy/PoolMoneyObject.h"
#include "game/flow/EventManager.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameManager.h"
#include "game/ui/JoystickVirtual.h"
#include "game/ui/UIManager.h"
#include "game/world/TrainController.h"
#include "tests/support/Contrast.h"
#include "tests/support/TempPrefs.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ui::UiObject;
using game::GameState;

using engine::testing::Contrast;
using engine::testing::Over;

// Drives the level's HUD by publishing game states and raising events, then reads back windows,
// texts, rectangles and colours. The fixture builds the level world on first use, and its helpers
// find objects by their path under the canvas. Layout checks compare screen rectangles taken from
// world corners. Readability checks go through TextsOn, which works out the colour behind a text
// from the images drawn before it, and ExpectReadable, which compares the two. The window size,
// events and coin pool are global, so the fixture puts them back after a test.
struct ScreenRect {
  float left, bottom, right, top;
  // Edges count as inside, so a text centred exactly on a plate's border still lies on that plate.
  [[nodiscard]] bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};
// Sorting two opposite corners keeps left <= right and bottom <= top even for a mirrored object.
// The cast is there because Rect() takes a non-const object; the corners are only read.
ScreenRect RectOf(const GameObject& object) {
  const std::array<engine::Vec3, 4> c = UiObject::Rect(const_cast<GameObject&>(object)).WorldCorners();
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// One shown text and the colour it is drawn on.
struct TextOnBackground {
  std::string path;
  // Kept as set on the text, alpha included; ExpectReadable blends it over the background before
  // measuring.
  Color text;
  std::optional<Color> background;  // none: nothing opaque behind it (it would sit on the 3D world)
};

// Walks `root` in draw order (parents before children, siblings in order) and composes, for every
// shown text, the enabled images drawn before it under its centre, from `base` upwards (none: the
// world, which only an opaque image may cover).
std::vector<TextOnBackground> TextsOn(GameObject& root, std::optional<Color> base) {
  // Shared by the whole walk and never popped: an image from an earlier sibling's subtree is still
  // drawn beneath what comes later.
  std::vector<const engine::ui::Image*> drawn;
  std::vector<TextOnBackground> out;
  // A lambda cannot name itself, so it receives itself as `self` in order to recurse.
  auto walk = [&](auto& self, GameObject& object, const std::string& path) -> void {
    // An inactive object ends the walk for its whole subtree, so closed windows add neither plates
    // nor texts.
    if (!object.ActiveInHierarchy()) return;
    // The image is recorded before the object's own text is looked at, so a text on the same
    // object counts it as background.
    if (const auto* image = object.GetComponent<engine::ui::Image>(); image != nullptr && image->Enabled())
      drawn.push_back(image);
    if (const auto* text = object.GetComponent<engine::ui::Text>();
        text != nullptr && text->Enabled() && !text->text().empty()) {
      // The centre stands for the whole text: a plate that covers the centre but not the ends is
      // still taken as its background.
      const ScreenRect r = RectOf(object);
      const float x = (r.left + r.right) / 2;
      const float y = (r.bottom + r.top) / 2;
      std::optional<Color> behind = base;
      for (const engine::ui::Image* image : drawn) {
        if (!RectOf(image->gameObject()).Contains(x, y)) continue;
        // An opaque image replaces whatever was behind, while a translucent one is blended over a
        // known colour. With no base, a half-transparent plate leaves the background unknown, an
        // opaque plate then sets it, and a translucent image above that is mixed into it.
        if (image->color().a >= 1.0f)
          behind = image->color();
        else if (behind)
          behind = Over(image->color(), *behind);
      }
      out.push_back({path, text->color(), behind});
    }
    engine::Transform& t = object.transform();
    for (int i = 0; i < t.ChildCount(); ++i) {
      GameObject& child = t.GetChild(i).gameObject();
      // The path is built from object names, so a failing check tells which text it was.
      self(self, child, path + "/" + child.Name());
    }
  };
  walk(walk, root, root.Name());
  return out;
}

// Fails when `root` shows no text at all, since the loop would otherwise pass without checking
// anything. The ASSERT leaves this helper at the first text with no background, so later texts are
// not reported in that run.
void ExpectReadable(GameObject& root, std::optional<Color> base) {
  const std::vector<TextOnBackground> texts = TextsOn(root, base);
  EXPECT_FALSE(texts.empty()) << root.Name() << " shows texts";
  for (const TextOnBackground& t : texts) {
    ASSERT_TRUE(t.background.has_value()) << t.path << " sits on the world with no plate behind it";
    const double ratio = Contrast(Over(t.text, *t.background), *t.background);
    EXPECT_GE(ratio, 4.5) << t.path;
  }
}

// Fixture around one lazily built level world. Tests that need only a template or a scene never
// call Level() and so do not pay for building it.
class HudTemplateTest : public engine::testing::TestWorld {
 protected:
  HudTemplateTest() : prefs("level-hud") {
    content::RegisterContent();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }
  // The level's handles are dropped before the world they point into. The resolution is restored
  // because the layout test changes it for the whole process.
  ~HudTemplateTest() override {
    level.reset();
    engine::Screen::SetResolution(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    world.reset();
    game::GameEvent::ResetForTests();
    game::EventManager::ResetForTests();
    game::PoolMoneyObject::ResetForTests();
  }

  // The level world with its HUD, and the state published as the game manager does it.
  content::LevelWorld& Level() {
    // The first call builds the level and later calls return the same one, so Publish, Hud and
    // TextAt may be used in any order.
    if (!level) level = content::BuildLevelWorld();
    return *level;
  }
  void Publish(GameState state) { Level().gameManager->SetCurrentState(state); }
  GameObject& Hud() { return Level().hud.canvas->gameObject(); }
  const engine::ui::Text& TextAt(const char* path) {
    engine::Transform* found = Hud().transform().Find(path);
    // A wrong path ends the test with the path in the message instead of a null access. The object
    // found must carry a Text.
    if (found == nullptr) throw std::runtime_error(std::string("no HUD object ") + path);
    return *found->gameObject().GetComponent<engine::ui::Text>();
  }
  // Lists the open windows in a fixed order, each cut to seven letters plus a space: an open game
  // window and top panel give "WindowG TopPane ". The expected strings below depend on that order
  // and on the trailing space.
  std::string Open() {
    std::string open;
    const content::Hud& hud = Level().hud;
    for (const auto* window : {&hud.windowLobby, &hud.windowGame, &hud.windowComplete, &hud.topPanel})
      open += (*window)->ActiveSelf() ? (*window)->Name().substr(0, 7) + " " : "";
    return open;
  }

  engine::testing::TempPrefs prefs;
  // Empty until Level() is first called, which also lets the destructor drop it ahead of the
  // world.
  std::optional<content::LevelWorld> level;
};

TEST_F(HudTemplateTest, PublishedStatesOpenTheirWindowsWithTheirTexts) {
  Level();
  EXPECT_EQ(Open(), "") << "closed until the first state";
  struct Case {
    GameState state;
    const char* open;
  };
  // The states run in sequence on one HUD, so a window left open by the previous state shows up as
  // an extra name. Lobby comes again at the end to cover the way back from the complete window,
  // where the top panel has to reappear.
  const Case cases[] = {{GameState::Lobby, "WindowL TopPane "},
                        {GameState::Game, "WindowG TopPane "},
                        {GameState::BossFait, "WindowG TopPane "},
                        {GameState::LevelComplete, "WindowC "},
                        {GameState::Lobby, "WindowL TopPane "}};
  for (const Case& c : cases) {
    Publish(c.state);
    EXPECT_EQ(Open(), c.open) << static_cast<int>(c.state);
  }
  EXPECT_EQ(TextAt("TopPanel/Level/Text").text(), "Level 1");
  EXPECT_EQ(TextAt("WindowComplete/Panel/Title/Text").text(), "LVL 1 \n COMPLETE");
  auto wallet = engine::Resources::Load<game::PlayerData>("PlayerData");
  wallet->SetMoney(1500);
  EXPECT_EQ(TextAt("TopPanel/Money/Text").text(), "1.5K $");
  // The event carries a zero-based index and the texts show it plus one, so 1 reads "Level 2".
  // Raising it directly updates both texts without loading a level.
  game::GameEvent::UpdateCurrentLevel(1);
  EXPECT_EQ(TextAt("TopPanel/Level/Text").text(), "Level 2");
  EXPECT_EQ(TextAt("WindowComplete/Panel/Title/Text").text(), "LVL 2 \n COMPLETE");
}

TEST_F(HudTemplateTest, LobbyShowsTheCardsTurretFirstRailCarLastAndMaxLevelOnAFullCard) {
  Publish(GameState::Lobby);
  game::ListUpgradeUI* list = Level().hud.cardList.Get();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->gameObject().ActiveInHierarchy()) << "the cards are in the open lobby window";
  ASSERT_EQ(list->CardUis().size(), std::size(content::kShippedCards));
  EXPECT_NE(list->CardUis().front()->Card()->Name().find("CardBuyGun"), std::string::npos);
  EXPECT_NE(list->CardUis().back()->Card()->Name().find("CardBuyRailCar"), std::string::npos);
  game::CardUI& railCar = *list->CardUis().back();
  // The card's text must follow the change of level by itself: nothing is published or stepped
  // before it is read.
  railCar.Card()->SetLevel(railCar.Card()->MaxLevel());
  EXPECT_EQ(railCar.transform().Find("Cost/Text")->gameObject().GetComponent<engine::ui::Text>()->text(), "MAX LVL");
  EXPECT_NE(Level().hud.startButton.Get(), nullptr);
  EXPECT_TRUE(Level().hud.startButton->gameObject().ActiveInHierarchy());
  Publish(GameState::LevelComplete);
  EXPECT_TRUE(Level().hud.continueButton->gameObject().ActiveInHierarchy());
}

TEST_F(HudTemplateTest, JoystickIsThereButSwitchedOff) {
  game::JoystickVirtual* joystick = Level().hud.uiManager->Joystick();
  ASSERT_NE(joystick, nullptr);
  EXPECT_EQ(joystick, Level().hud.joystick.Get());
  EXPECT_FALSE(joystick->IsEnable());
  EXPECT_FALSE(joystick->gameObject().GetComponent<engine::ui::Image>()->Enabled()) << "hidden";
}

TEST_F(HudTemplateTest, ProgressBarFollowsTheRidingTrain) {
  game::GameManager& manager = content::StartGameFlow(Level());
  Step();
  // The button's handler is invoked directly, so the ride starts through the same callback as a
  // click but without pointer input.
  Level().hud.startButton->onClick.Invoke();
  ASSERT_NE(manager.CurrentPlayer(), nullptr);
  const engine::Transform* fill = Hud().transform().Find("WindowGame/Progress/Fill");
  ASSERT_NE(fill, nullptr);
  const auto& bar = *fill->gameObject().GetComponent<engine::ui::Image>();
  EXPECT_TRUE(fill->gameObject().ActiveInHierarchy()) << "the ride shows the in-game window";
  float last = bar.fillAmount();
  // Samples at 3, 6, 9 and 12 seconds must each be greater than the one before, so a bar that
  // stalls or jumps back fails.
  for (int second = 0; second < 4; ++second) {
    Step(3 * 60);
    EXPECT_GT(bar.fillAmount(), last) << "after " << 3 * (second + 1) << " s";
    last = bar.fillAmount();
  }
  EXPECT_LT(last, 1.0f) << "a ride of about a minute is not over after twelve seconds";
}

TEST_F(HudTemplateTest, EverythingFitsOnScreenInLandscapeAndPortrait) {
  Publish(GameState::Lobby);
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    engine::Screen::SetResolution(width, height);
    // Canvases are laid out again at once, so the rectangles read below belong to the new size
    // without stepping a frame.
    engine::ui::UiSystem::Current().RefreshCanvases();
    const content::Hud& hud = Level().hud;
    // The order matters: entries 0, 1 and 2 are read by index below as the start button, the money
    // and the level. The cards are appended after them.
    std::vector<const GameObject*> shown = {&hud.startButton->gameObject(),
                                            &Hud().transform().Find("TopPanel/Money")->gameObject(),
                                            &Hud().transform().Find("TopPanel/Level")->gameObject()};
    for (const auto& card : hud.cardList->CardUis()) shown.push_back(&card->gameObject());
    for (const GameObject* object : shown) {
      const ScreenRect r = RectOf(*object);
      EXPECT_TRUE(r.left >= 0 && r.bottom >= 0 && r.right <= width && r.top <= height)
          << object->Name() << " " << r.left << "," << r.bottom << " " << r.right << "," << r.top;
      EXPECT_GE(r.top - r.bottom, 44.0f) << object->Name() << " is big enough to read and touch";
    }
    const ScreenRect money = RectOf(*shown[1]);
    const ScreenRect levelText = RectOf(*shown[2]);
    EXPECT_LT(money.right, levelText.left) << "money and level side by side";
    const ScreenRect start = RectOf(*shown[0]);
    // The button's lower edge has to clear the top of each card, which also rules out overlap when
    // the portrait layout moves things.
    for (const auto& card : hud.cardList->CardUis())
      EXPECT_GT(start.bottom, RectOf(card->gameObject()).top) << "the start button above the cards";
  }
}

TEST_F(HudTemplateTest, HudTextsStandOutFromTheirPlates) {
  game::GameEvent::UpdateCurrentLevel(0);
  for (GameState state : {GameState::Lobby, GameState::Game, GameState::LevelComplete}) {
    SCOPED_TRACE(static_cast<int>(state));
    Publish(state);
    // The cards draw their own pictures behind their texts; they are left out here.
    GameObject& cards = Level().hud.cardList->gameObject();
    // The list's own active flag is remembered and put back, so the next state starts from what
    // the HUD itself had set.
    const bool cardsOpen = cards.ActiveSelf();
    cards.SetActive(false);
    // No base colour is given because the HUD lies over the 3D world, so each shown text needs an
    // opaque image somewhere behind its centre.
    ExpectReadable(Hud(), std::nullopt);
    cards.SetActive(cardsOpen);
  }
}

TEST_F(HudTemplateTest, DefaultUxWindowTextsStandOutFromTheirPanels) {
  for (std::string_view name : {vorn::kWindowExitGameTemplate, vorn::kWindowSettingsTemplate}) {
    SCOPED_TRACE(std::string(name));
    GameObject& window = engine::Instantiate(engine::TemplateRef(std::string(name)));
    // The dimmed backdrop lies over the game; a black world behind it is the kindest to light text,
    // white the harshest, so both are checked.
    ExpectReadable(window, Color::Black());
    ExpectReadable(window, Color::White());
  }
}

TEST_F(HudTemplateTest, SplashStatusTextIsCentredAndStandsOutFromTheSplashColour) {
  auto settings = engine::Resources::Load<vorn::VornGameSettingsSo>("VornGameSettings");
  ASSERT_NE(settings, nullptr);
  engine::SceneManager::LoadScene(std::string(vorn::VornGameSettingsSo::SplashScreenSceneName));
  GameObject* canvas = nullptr;
  // The canvas is searched for among the roots of the scene just loaded, because the splash scene
  // is not part of the level world and Hud() would not reach it.
  for (GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->Name() == "SplashCanvas") canvas = root;
  ASSERT_NE(canvas, nullptr);
  engine::Transform* status = canvas->transform().Find("Status");
  ASSERT_NE(status, nullptr);
  auto& text = *status->gameObject().GetComponent<engine::ui::Text>();
  // The text is measured directly against the colour from the settings, the same asset that is
  // loaded at the top of the test.
  EXPECT_GE(Contrast(text.color(), settings->splashScreenColor), 4.5);
  EXPECT_EQ(text.alignment(), engine::ui::TextAnchor::MiddleCenter);
  // Middle alignment centres the text within its rectangle, so the rectangle must be centred on
  // the screen too; one pixel of rounding is allowed.
  const ScreenRect r = RectOf(status->gameObject());
  EXPECT_NEAR((r.left + r.right) / 2, engine::Screen::Width() / 2.0f, 1.0f);
  EXPECT_NEAR((r.bottom + r.top) / 2, engine::Screen::Height() / 2.0f, 1.0f);
}

}  // namespace
