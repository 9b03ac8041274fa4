// HudTemplates: the HUD canvas builder. Depends on game/ui (UIManager, JoystickVirtual),
// game/economy (PlayerData), game/flow (GameManager, GameSetting), the card list content,
// core/sound and engine/ui. Main thread only.
#include "content/level/HudTemplates.h"

#include <string>

#include "content/level/CardListContent.h"
#include "core/sound/SoundAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/ListUpgradeUI.h"
#include "game/economy/PlayerData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSetting.h"
#include "game/ui/JoystickVirtual.h"
#include "game/ui/UIManager.h"

namespace content {
namespace {

using engine::ui::UiObject;

// Every text sits on an opaque plate of its own, so it reads over any part of the world.
const engine::Color kPlate{0.09f, 0.11f, 0.15f, 1.0f};
const engine::Color kText{0.97f, 0.97f, 0.97f, 1.0f};
const engine::Color kMoneyIcon{0.98f, 0.78f, 0.2f, 1.0f};
const engine::Color kStart{0.13f, 0.45f, 0.22f, 1.0f};
const engine::Color kContinue{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kProgressTrack{0.09f, 0.11f, 0.15f, 0.9f};
const engine::Color kProgressFill{0.36f, 0.85f, 0.4f, 1.0f};
const engine::Color kJoystick{1.0f, 1.0f, 1.0f, 0.5f};
// Three layouts share this height: the panel itself, the ride's progress track and the settings
// button, the last two offset down from it, so changing it moves them along.
constexpr float kTopPanelHeight = 70.0f;

// Both anchors sit on the same point of the parent, so `size` is the element's real size and
// `position` its offset from that point, whatever size the parent has.
engine::GameObject& Element(engine::Transform& parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                            engine::Vec2 size) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

// The anchors take the parent's opposite corners, so the size delta is added to the parent's size:
// zero fills it exactly, and a negative value insets the child.
engine::GameObject& Stretched(engine::Transform& parent, const char* name) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  return object;
}

// The raycast setting is left at the image's default, so a caller whose plate must not take clicks
// turns it off on the returned image.
engine::ui::Image& Plate(engine::GameObject& object, const engine::Color& color) {
  auto& image = object.AddComponent<engine::ui::Image>();
  image.SetColor(color);
  return image;
}

// `extent` is added to the parent's size because the object is stretched; it is not a size of its
// own. The callers here pass zero, so the text fills its plate. Raycasts are off so that a click
// on a button's caption reaches the button's image below.
engine::ui::Text& Label(engine::Transform& parent, const char* name, const std::string& text, int size,
                        engine::Vec2 extent, engine::ui::TextAnchor alignment) {
  engine::GameObject& object = Stretched(parent, name);
  UiObject::Rect(object).SetSizeDelta(extent);
  auto& label = object.AddComponent<engine::ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(kText);
  label.SetAlignment(alignment);
  label.SetRaycastTarget(false);
  return label;
}

// Binds only the click sound. What the button does is bound later through the reference kept in
// the Hud, as StartGameFlow does for start, settings and continue.
engine::ui::Button& MakeButton(engine::Transform& parent, const char* name, const char* text, engine::Vec2 anchor,
                               engine::Vec2 position, const engine::Color& color) {
  engine::GameObject& object = Element(parent, name, anchor, position, {260.0f, 76.0f});
  auto& image = Plate(object, color);
  auto& button = object.AddComponent<engine::ui::Button>();
  button.SetTargetGraphic(&image);
  Label(object.transform(), "Label", text, 34, {0.0f, 0.0f}, engine::ui::TextAnchor::MiddleCenter);
  // A sound asset that does not load leaves the button silent but working, whereas a missing card
  // asset stops the build with an exception.
  if (auto click = engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundClickUI"))
    button.onClick.AddPersistentListener(*click, &vorn::SoundAsset::Play);
  return button;
}

// The top panel across the canvas's top edge: the money icon and text on the left, the level on
// the right.
engine::GameObject& BuildTopPanel(engine::Transform& canvas, game::UIManager& ui, Hud& hud) {
  engine::GameObject& panel = UiObject::Create("TopPanel", &canvas);
  engine::ui::RectTransform& rect = UiObject::Rect(panel);
  // Anchored along the whole top edge with the pivot on it: zero extra width spans the canvas, and
  // the height hangs down from the edge.
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  rect.SetSizeDelta({0.0f, kTopPanelHeight});
  rect.SetAnchoredPosition({0.0f, 0.0f});
  Plate(panel, kPlate).SetRaycastTarget(false);

  engine::GameObject& icon = Element(panel.transform(), "MoneyCounter", {0.0f, 0.5f}, {40.0f, 0.0f}, {40.0f, 40.0f});
  Plate(icon, kMoneyIcon).SetRaycastTarget(false);
  hud.moneyCounter = engine::Ref<engine::Transform>(&icon.transform());
  // Spans x from 70 to 290 (180 ± 110), which leaves 10 units after the icon's right edge at 60.
  engine::GameObject& money = Element(panel.transform(), "Money", {0.0f, 0.5f}, {180.0f, 0.0f}, {220.0f, 56.0f});
  ui.SetTextCountMoney(&Label(money.transform(), "Text", "", 34, {0.0f, 0.0f}, engine::ui::TextAnchor::MiddleLeft));
  // Anchored to the right edge, so the offset is negative: -130 + 110 puts its right side 20 units
  // inside the panel.
  engine::GameObject& level = Element(panel.transform(), "Level", {1.0f, 0.5f}, {-130.0f, 0.0f}, {220.0f, 56.0f});
  ui.SetTextCurrentLevelGame(
      &Label(level.transform(), "Text", "", 34, {0.0f, 0.0f}, engine::ui::TextAnchor::MiddleRight));
  return panel;
}

// The ride's progress: a track under the top panel with a horizontal fill.
engine::GameObject& BuildWindowGame(engine::Transform& canvas, game::UIManager& ui) {
  engine::GameObject& window = Stretched(canvas, "WindowGame");
  engine::GameObject& track =
      Element(window.transform(), "Progress", {0.5f, 1.0f}, {0.0f, -kTopPanelHeight - 35.0f}, {420.0f, 28.0f});
  Plate(track, kProgressTrack).SetRaycastTarget(false);
  engine::GameObject& fillObject = Stretched(track.transform(), "Fill");
  // Four units of track stay visible on each side: the 420 by 28 track holds a 412 by 20 fill.
  UiObject::Rect(fillObject).SetSizeDelta({-8.0f, -8.0f});
  auto& fill = Plate(fillObject, kProgressFill);
  fill.SetRaycastTarget(false);
  // Progress is shown by the fill amount, from 0 to 1, and not by resizing the rectangle, so the
  // inset above holds at every value.
  fill.SetType(engine::ui::Image::Type::Filled);
  fill.SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
  fill.SetFillAmount(0.0f);
  ui.SetProgressLevel(&fill);
  return window;
}

engine::GameObject& BuildWindowComplete(engine::Transform& canvas, game::UIManager& ui, Hud& hud) {
  engine::GameObject& window = Stretched(canvas, "WindowComplete");
  engine::GameObject& panel = Element(window.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 340.0f});
  // Raycasts are not turned off here, unlike on the HUD's purely decorative plates.
  Plate(panel, kPlate);
  engine::GameObject& title = Element(panel.transform(), "Title", {0.5f, 0.5f}, {0.0f, 60.0f}, {420.0f, 140.0f});
  ui.SetTextCurrentLevelWin(
      &Label(title.transform(), "Text", "", 52, {0.0f, 0.0f}, engine::ui::TextAnchor::MiddleCenter));
  hud.continueButton = engine::Ref<engine::ui::Button>(
      &MakeButton(panel.transform(), "ContinueButton", "CONTINUE", {0.5f, 0.5f}, {0.0f, -100.0f}, kContinue));
  return window;
}

// Present for the HUD's reference, but never initialised: it stays off and its images hidden.
game::JoystickVirtual& BuildJoystick(engine::Transform& canvas) {
  engine::GameObject& base = Element(canvas, "Joystick", {0.0f, 0.0f}, {0.0f, 0.0f}, {180.0f, 180.0f});
  // Kept inactive while the component is added and configured, and switched on only once its
  // settings are in place.
  base.SetActive(false);
  auto& circle = Plate(base, kJoystick);
  circle.SetRaycastTarget(false);
  // The object itself is activated at the end, so it is the disabled image components, here and on
  // the stick, that keep the joystick invisible.
  circle.SetEnabled(false);
  engine::GameObject& knob = Element(base.transform(), "Stick", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f});
  auto& stick = Plate(knob, kJoystick);
  stick.SetRaycastTarget(false);
  stick.SetEnabled(false);
  auto& joystick = base.AddComponent<game::JoystickVirtual>();
  joystick.SetGameSetting(engine::Resources::Load<game::GameSetting>("GameSetting"));
  joystick.SetLimitOffsetStickImage(70);
  joystick.SetSpeedStickImage(20.0f);
  base.SetActive(true);
  return joystick;
}

}  // namespace

// Builds the whole canvas inactive, wires the UI manager and activates the root last. The same
// objects go both to the UI manager and into the returned Hud, which later build steps use to find
// them.
Hud BuildHud(game::GameManager& gameManager) {
  Hud hud;
  engine::GameObject& root = UiObject::Create("HudCanvas");
  root.SetActive(false);
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  // Must stay above the money-text canvas, which sorts at 5, or the floating texts would cover
  // windows and buttons.
  canvas.SetSortingOrder(10);
  hud.canvas = engine::Ref<engine::ui::Canvas>(&canvas);
  auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
  scaler.SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({kHudReferenceSide, kHudReferenceSide});
  scaler.SetMatchWidthOrHeight(0.5f);
  auto& ui = root.AddComponent<game::UIManager>();
  hud.uiManager = engine::Ref<game::UIManager>(&ui);
  ui.SetMainCanvas(&UiObject::Rect(root));
  ui.SetPlayerData(engine::Resources::Load<game::PlayerData>("PlayerData"));
  engine::Transform& t = root.transform();

  // Drawn in this order: the windows under the top panel, the joystick over everything.
  engine::GameObject& lobby = Stretched(t, "WindowLobby");
  // The button covers heights 262 to 338 (300 ± 38) above the bottom edge. The card row, centred
  // at 130 and 200 high, ends at 230, so 32 units stay free between them.
  hud.startButton = engine::Ref<engine::ui::Button>(
      &MakeButton(lobby.transform(), "StartButton", "START", {0.5f, 0.0f}, {0.0f, 300.0f}, kStart));
  // Below the top panel's right end, clear of the cards and the start button.
  hud.settingsButton = engine::Ref<engine::ui::Button>(&MakeButton(
      lobby.transform(), "SettingsButton", "SETTINGS", {1.0f, 1.0f}, {-150.0f, -kTopPanelHeight - 58.0f}, kContinue));
  // Siblings draw in creation order, so moving these build calls changes what covers what.
  engine::GameObject& game = BuildWindowGame(t, ui);
  engine::GameObject& complete = BuildWindowComplete(t, ui, hud);
  engine::GameObject& top = BuildTopPanel(t, ui, hud);
  hud.windowLobby = engine::Ref<engine::GameObject>(&lobby);
  hud.windowGame = engine::Ref<engine::GameObject>(&game);
  hud.windowComplete = engine::Ref<engine::GameObject>(&complete);
  hud.topPanel = engine::Ref<engine::GameObject>(&top);
  ui.SetWindowLobby(&lobby);
  ui.SetWindowGame(&game);
  ui.SetWindowComplete(&complete);
  ui.SetTopPanel(&top);
  auto& joystick = BuildJoystick(t);
  hud.joystick = engine::Ref<game::JoystickVirtual>(&joystick);
  ui.SetJoystick(&joystick);

  ui.CloseWindow();
  // Bound before the manager is activated: StartGameFlow does that later and the manager enters
  // the first lobby at once, a change the HUD would otherwise miss.
  gameManager.OnUpdateGameState.AddPersistentListener(ui, &game::UIManager::UpdateGameState);
  root.SetActive(true);
  return hud;
}

// Needs a Hud filled by BuildHud, since the lobby window is dereferenced unchecked. Call it before
// StartGameFlow, which passes `hud.cardList` to the tutorial.
game::ListUpgradeUI& AddHudCardList(Hud& hud, game::DolllarSpawner* spawner) {
  // The list builds its views on enable; the lobby window may be closed now, so it is opened
  // for the build and left as it was.
  engine::GameObject& lobby = *hud.windowLobby;
  // Reads the window's own flag, not whether its parents are active, because that flag is what
  // gets restored below.
  const bool open = lobby.ActiveSelf();
  lobby.SetActive(true);
  game::ListUpgradeUI& list = BuildCardList(lobby.transform(), spawner);
  lobby.SetActive(open);
  hud.cardList = engine::Ref<game::ListUpgradeUI>(&list);
  return list;
}

}  // namespace content
