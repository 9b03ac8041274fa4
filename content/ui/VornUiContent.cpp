// The UI framework's templates: a screen-space canvas and the lobby window with its named
// elements. Depends on core/ui (VornUiElement, VornUIText) and engine/ui. Main thread only.
#include "content/ui/VornUiContent.h"

#include <string>

#include "core/settings/VornSettingsRegistration.h"
#include "core/ui/VornUIText.h"
#include "core/ui/VornUiElement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"

namespace vorn {
namespace {

using engine::ui::UiObject;

void Stretch(engine::GameObject& object) {
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetAnchorMin({0.0f, 0.0f});
  rect.SetAnchorMax({1.0f, 1.0f});
  rect.SetSizeDelta({0.0f, 0.0f});
  rect.SetAnchoredPosition({0.0f, 0.0f});
}

engine::GameObject& BuildMainCanvas() {
  engine::GameObject& root = UiObject::Create(std::string(kMainCanvasTemplate));
  root.AddComponent<engine::ui::Canvas>();
  return root;
}

// The lobby window: a transparent full-screen panel whose direct children are the named
// elements the game's screens look up ("LobbyRoot" for the panel group, "LobbyTitle").
engine::GameObject& BuildLobbyWindow() {
  engine::GameObject& root = UiObject::Create(std::string(kLobbyWindowTemplate));
  Stretch(root);
  auto& panel = root.AddComponent<engine::ui::Image>();
  panel.SetColor(engine::Color::Clear());
  panel.SetRaycastTarget(false);

  engine::GameObject& group = UiObject::Create("LobbyRoot", &root.transform());
  Stretch(group);
  group.AddComponent<engine::ui::CanvasGroup>();
  group.AddComponent<VornUiElement>().nameElements = "LobbyRoot";

  engine::GameObject& title = UiObject::Create("LobbyTitle", &root.transform());
  engine::ui::RectTransform& rect = UiObject::Rect(title);
  rect.SetAnchorMin({0.5f, 1.0f});
  rect.SetAnchorMax({0.5f, 1.0f});
  rect.SetSizeDelta({600.0f, 80.0f});
  rect.SetAnchoredPosition({0.0f, -60.0f});
  auto& text = title.AddComponent<engine::ui::Text>();
  text.SetFontSize(36);
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  title.AddComponent<VornUIText>();
  title.AddComponent<VornUiElement>().nameElements = "LobbyTitle";
  return root;
}

}  // namespace

void RegisterUiContent() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSettingsTypes();
  engine::Templates::Register(std::string(kMainCanvasTemplate), BuildMainCanvas);
  engine::Templates::Register(std::string(kLobbyWindowTemplate), BuildLobbyWindow);
}

}  // namespace vorn
