// The default UX's templates and their bindings: the switches' state events drive the sound
// and vibration operations of the default-UX settings asset, the buttons its window
// operations, the review stars the rating. Depends on core/ux, core/ui, core/sound and
// engine/ui. Main thread only.
#include "content/ux/UxContent.h"

#include <memory>
#include <string>

#include "core/sound/SoundAsset.h"
#include "core/ui/VornElementUserSetup.h"
#include "core/ui/VornSettingsUi.h"
#include "core/ui/VornUIText.h"
#include "core/ui/VornUiToggle.h"
#include "core/ui/VornUiWindowReview.h"
#include "core/ux/VOrnDefaultUxRegistration.h"
#include "core/ux/VOrnDefaultUxSettings.h"
#include "core/ux/VOrnToggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

// The default windows draw above the game's screens.
constexpr int kWindowSortingOrder = 100;
// Black at 60 per cent, so 40 per cent of the game's picture still shows through behind a window.
const engine::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color kPanel{0.13f, 0.16f, 0.2f, 0.97f};
const engine::Color kButton{0.25f, 0.45f, 0.7f, 1.0f};
const engine::Color kTrack{0.3f, 0.32f, 0.36f, 1.0f};
const engine::Color kKnobOn{0.35f, 0.8f, 0.45f, 1.0f};
const engine::Color kKnobOff{0.75f, 0.75f, 0.75f, 1.0f};
// Light text on the dark panel and on the buttons, well above 4.5:1 against both.
const engine::Color kText{0.97f, 0.97f, 0.97f, 1.0f};

// Sets size and position only and leaves the anchors as created. The size delta equals the real
// size just while both anchors coincide, so do not combine this with Stretch on one object.
engine::ui::RectTransform& Place(engine::GameObject& object, engine::Vec2 position, engine::Vec2 size) {
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

// Anchors on opposite corners make the size delta an addition to the parent's size, so it has to
// be zero for an exact fit. The object then follows its parent when that is resized.
void Stretch(engine::GameObject& object) {
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
}

// A one-colour sprite, so states that differ only by sprite read at a glance without image files.
std::shared_ptr<engine::ui::Sprite> SolidSprite(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
  engine::Image image;
  image.width = 4;
  image.height = 4;
  // 16 opaque pixels of four bytes each, 64 bytes in all; the count must match the 4 by 4 size set
  // above.
  for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, 255});
  auto texture = engine::Texture2D::FromImage(image, name);
  return engine::ui::Sprite::Create(texture, engine::Rect{0.0f, 0.0f, 4.0f, 4.0f});
}

// Builds the text for window titles, buttons, switch rows and settings rows. The position is
// relative to the parent, and the colour and centring are the same for all of them.
engine::ui::Text& Label(engine::Transform& parent, const std::string& name, const std::string& text, int size,
                        engine::Vec2 position, engine::Vec2 extent) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  Place(object, position, extent);
  auto& label = object.AddComponent<engine::ui::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(kText);
  label.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  // Lets a click on a caption reach the button beneath it; in MakeButton the label covers the
  // button's whole area.
  label.SetRaycastTarget(false);
  object.AddComponent<VornUIText>();
  return label;
}

// Every default button also plays the UI click (when the sound manager gave it a source).
void BindClick(engine::ui::Button& button) {
  // Without the sound asset the button simply gets no click listener, and its other listeners
  // still work.
  if (auto click = engine::Resources::Load<SoundAsset>(std::string(kClickSoundAsset)))
    button.onClick.AddPersistentListener(*click, &SoundAsset::Play);
}

// Binds only the click sound. The caller adds the button's action to the returned reference, so a
// button whose result is ignored would click and do nothing else.
engine::ui::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& text,
                               engine::Vec2 position) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  Place(object, position, {260.0f, 64.0f});
  object.AddComponent<engine::ui::Image>().SetColor(kButton);
  auto& button = object.AddComponent<engine::ui::Button>();
  Label(object.transform(), "Label", text, 26, {0.0f, 0.0f}, {260.0f, 64.0f});
  BindClick(button);
  return button;
}

// The window root: its own canvas above the game, a dimmed backdrop and a centred panel.
engine::GameObject& MakeWindow(std::string_view name, engine::Vec2 panelSize, engine::GameObject*& panel) {
  // The backdrop is created before the panel because later siblings draw over earlier ones;
  // swapped, the dimming would cover the panel. The panel comes back through the reference
  // parameter, whose earlier value is overwritten, and callers add their content to it instead of
  // to the root.
  engine::GameObject& root = UiObject::Create(std::string(name));
  root.AddComponent<engine::ui::Canvas>().SetSortingOrder(kWindowSortingOrder);
  engine::GameObject& backdrop = UiObject::Create("Backdrop", &root.transform());
  Stretch(backdrop);
  backdrop.AddComponent<engine::ui::Image>().SetColor(kDim);
  panel = &UiObject::Create("Panel", &root.transform());
  Place(*panel, {0.0f, 0.0f}, panelSize);
  panel->AddComponent<engine::ui::Image>().SetColor(kPanel);
  return root;
}

// A switch row: a label and a track with a sliding knob; clicks flip it, its state event is
// bound by the caller.
VOrnToggle& MakeSwitch(engine::Transform& parent, std::string_view name, const std::string& text, float y) {
  // Around the panel's centre the caption spans -220 to 40 and the track 75 to 185, which leaves a
  // gap of 35. The track carries the bare name and the caption the name with "Label" added, so a
  // search by name finds the switch itself.
  Label(parent, std::string(name) + "Label", text, 28, {-90.0f, y}, {260.0f, 60.0f});
  engine::GameObject& track = UiObject::Create(std::string(name), &parent);
  Place(track, {130.0f, y}, {110.0f, 50.0f});
  track.AddComponent<engine::ui::Image>().SetColor(kTrack);
  auto& toggle = track.AddComponent<VOrnToggle>();
  toggle.colorEnable = kKnobOff;
  toggle.colorDisable = kKnobOn;
  engine::GameObject& knob = UiObject::Create("Knob", &track.transform());
  // 46 units in a track 50 high leaves a margin of 2 above and below. The knob is built at the
  // track's centre; no on or off side is chosen here.
  Place(knob, {0.0f, 0.0f}, {46.0f, 46.0f});
  auto& knobImage = knob.AddComponent<engine::ui::Image>();
  // The button sits on the track, so the knob must let clicks through to it.
  knobImage.SetRaycastTarget(false);
  toggle.imageToggle = engine::Ref<engine::ui::Image>(&knobImage);
  auto& button = track.AddComponent<engine::ui::Button>();
  // The flip is bound before the click sound, and both hang on the same button event.
  button.onClick.AddPersistentListener(toggle, &VOrnToggle::OnClick);
  BindClick(button);
  return toggle;
}

// The result can be null when the asset does not load, so both window builders test it before
// binding.
std::shared_ptr<VOrnDefaultUxSettings> DefaultUxSettings() {
  return engine::Resources::Load<VOrnDefaultUxSettings>(std::string(VOrnDefaultUxSettings::kResourceName));
}

// The rows are placed by hand in a panel reaching from -260 to 260: title at 200, switches at 90
// and 0, buttons at -110 and -200. The buttons are 64 high, so the lowest ends at -232, 28 above
// the panel's edge. A new row needs these offsets moved or the panel enlarged.
engine::GameObject& BuildWindowSettings() {
  engine::GameObject* panel = nullptr;
  engine::GameObject& root = MakeWindow(kWindowSettingsTemplate, {560.0f, 520.0f}, panel);
  engine::Transform& body = panel->transform();
  Label(body, "Title", "Settings", 40, {0.0f, 200.0f}, {500.0f, 70.0f});
  VOrnToggle& sound = MakeSwitch(body, VOrnDefaultUxSettings::kToggleSoundName, "Sound", 90.0f);
  VOrnToggle& vibro = MakeSwitch(body, VOrnDefaultUxSettings::kToggleVibroName, "Vibration", 0.0f);
  engine::ui::Button& privacy = MakeButton(body, "ButtonPrivacy", "Privacy policy", {0.0f, -110.0f});
  engine::ui::Button& close = MakeButton(body, "ButtonClose", "Close", {0.0f, -200.0f});
  // Without the settings asset the window is still built and its switches and buttons still
  // respond, but nothing is applied, opened or closed.
  if (auto settings = DefaultUxSettings()) {
    // Bound to the switch's state event and not to its button's click, so the settings follow the
    // switch's state instead of counting presses.
    sound.handleUpdateState.AddPersistentListener(*settings, &VOrnDefaultUxSettings::SetStateSoundGame);
    vibro.handleUpdateState.AddPersistentListener(*settings, &VOrnDefaultUxSettings::SetStateVibrationGame);
    privacy.onClick.AddPersistentListener(*settings, &VOrnDefaultUxSettings::ClickOpenPrivacyPolicy);
    close.onClick.AddPersistentListener(*settings, &VOrnDefaultUxSettings::CloseWindowSettings);
  }
  return root;
}

// Same pattern as the settings window, with two actions: one button ends the game, the other only
// closes this window. Both depend on the settings asset being there.
engine::GameObject& BuildWindowExitGame() {
  engine::GameObject* panel = nullptr;
  engine::GameObject& root = MakeWindow(kWindowExitGameTemplate, {560.0f, 360.0f}, panel);
  engine::Transform& body = panel->transform();
  Label(body, "Title", "Quit the game?", 36, {0.0f, 110.0f}, {500.0f, 70.0f});
  engine::ui::Button& quit = MakeButton(body, "ButtonQuit", "Quit", {0.0f, 0.0f});
  engine::ui::Button& close = MakeButton(body, "ButtonClose", "Stay", {0.0f, -100.0f});
  if (auto settings = DefaultUxSettings()) {
    quit.onClick.AddPersistentListener(*settings, &VOrnDefaultUxSettings::ExitGame);
    close.onClick.AddPersistentListener(*settings, &VOrnDefaultUxSettings::CloseWindowExitGame);
  }
  return root;
}

// One line of the user settings menu, with no canvas of its own, so it shows only under a parent
// that has one. The caption is built as a blank to be filled through nameSetup; it spans -240 to
// 80 and the switch 145 to 235, inside a row reaching 250 to each side.
engine::GameObject& BuildUserSettingsRow() {
  engine::GameObject& row = UiObject::Create(std::string(kUserSettingsRowTemplate));
  Place(row, {0.0f, 0.0f}, {500.0f, 70.0f});
  auto& element = row.AddComponent<VornElementUserSetup>();
  element.nameSetup =
      engine::Ref<engine::ui::Text>(&Label(row.transform(), "Name", "", 28, {-80.0f, 0.0f}, {320.0f, 60.0f}));
  engine::GameObject& toggleObject = UiObject::Create("Toggle", &row.transform());
  Place(toggleObject, {190.0f, 0.0f}, {90.0f, 50.0f});
  auto& image = toggleObject.AddComponent<engine::ui::Image>();
  // Unlike the switches of the settings window, this one shows its state by swapping two sprites
  // and not by knob colours.
  auto& toggle = toggleObject.AddComponent<VornUiToggle>();
  toggle.imageController = engine::Ref<engine::ui::Image>(&image);
  toggle.onToggle = SolidSprite("ToggleOn", 90, 205, 115);
  toggle.offToggle = SolidSprite("ToggleOff", 120, 120, 120);
  // Gives the image a picture from the start, so it is not blank before the toggle first sets a
  // sprite.
  image.SetSprite(toggle.offToggle);
  auto& button = toggleObject.AddComponent<engine::ui::Button>();
  button.onClick.AddPersistentListener(toggle, &VornUiToggle::Click);
  BindClick(button);
  // Links the row to its switch; VornElementUserSetup gets both its parts, text and toggle, from
  // this builder.
  element.toggle = engine::Ref<VornUiToggle>(&toggle);
  return row;
}

engine::GameObject& BuildUserSettingsMenu() {
  engine::GameObject& menu = UiObject::Create(std::string(kUserSettingsMenuTemplate));
  Place(menu, {0.0f, 0.0f}, {520.0f, 400.0f});
  engine::GameObject& content = UiObject::Create("Content", &menu.transform());
  Stretch(content);
  auto& ui = menu.AddComponent<VornSettingsUi>();
  // The row is referred to by template name, not built here. The name must match the one
  // BuildUserSettingsRow is registered under, or the menu has no row to create.
  ui.prefabSetupElement = engine::TemplateRef(std::string(kUserSettingsRowTemplate));
  // Points the menu at the stretched child as the place for its rows. A row is 500 wide and the
  // area 520, and no layout component is added here.
  ui.contentMenuSetup = engine::Ref<engine::Transform>(&content.transform());
  return menu;
}

engine::GameObject& BuildWindowReview() {
  engine::GameObject* panel = nullptr;
  engine::GameObject& root = MakeWindow(kWindowReviewTemplate, {620.0f, 300.0f}, panel);
  engine::Transform& body = panel->transform();
  Label(body, "Title", "Rate the game", 36, {0.0f, 90.0f}, {560.0f, 70.0f});
  // Sits on the root, while the stars are children of the panel, so it reaches them through its
  // stars list and not as its own direct children.
  auto& review = root.AddComponent<VornUiWindowReview>();
  // Both sprites are made before the loop because each star starts with the unlit one. All five
  // share these two sprites, so no star owns a texture of its own.
  review.starEnabled = SolidSprite("StarLit", 250, 200, 40);
  review.starDisable = SolidSprite("StarUnlit", 90, 90, 100);
  for (int i = 0; i < 5; ++i) {
    engine::GameObject& star = UiObject::Create("Star" + std::to_string(i + 1), &body);
    // Centres are 110 apart and the stars 90 wide, which leaves gaps of 20. The first is at -220,
    // the third at 0 and the fifth at 220, so the row is centred in the panel.
    Place(star, {-220.0f + 110.0f * static_cast<float>(i), -20.0f}, {90.0f, 90.0f});
    auto& image = star.AddComponent<engine::ui::Image>();
    image.SetSprite(review.starDisable);
    // Appended from left to right, so index i holds star i + 1; this order has to agree with the
    // numbers passed to the listeners.
    review.stars.emplace_back(&image);
    auto& button = star.AddComponent<engine::ui::Button>();
    // Passes the star's number counted from 1, not its index: the third star has index 2 and sends
    // 3.
    button.onClick.AddPersistentListener(review, &VornUiWindowReview::ShowEnabledStar, i + 1);
    BindClick(button);
  }
  return root;
}

}  // namespace

// Only the first call has an effect. The windows are not built here: each template name is paired
// with its builder function.
void RegisterUxContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterDefaultUx();
  engine::Templates::Register(std::string(kWindowSettingsTemplate), BuildWindowSettings);
  engine::Templates::Register(std::string(kWindowExitGameTemplate), BuildWindowExitGame);
  // The menu names the row template, so these two registrations belong together; dropping this one
  // leaves the menu's reference without a target.
  engine::Templates::Register(std::string(kUserSettingsRowTemplate), BuildUserSettingsRow);
  engine::Templates::Register(std::string(kUserSettingsMenuTemplate), BuildUserSettingsMenu);
  engine::Templates::Register(std::string(kWindowReviewTemplate), BuildWindowReview);
}

}  // namespace vorn
