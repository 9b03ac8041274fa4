// CardListContent: the card view template and the shipped card list, laid out in a row.
// Depends on game/economy, core/sound SoundAsset, engine/ui and engine/core Resources.
// Main thread only.
#include "content/level/CardListContent.h"

#include <fmt/format.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sound/SoundAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObject.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/ListUpgradeUI.h"

namespace content {
namespace {

using engine::ui::UiObject;

constexpr engine::Vec2 kCardSize{150.0f, 200.0f};
constexpr float kCardGap = 20.0f;

engine::GameObject& Element(engine::Transform& parent, const char* name, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = UiObject::Create(name, &parent);
  engine::ui::RectTransform& rect = UiObject::Rect(object);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

engine::ui::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 position, int size) {
  auto& text = Element(parent, name, position, {kCardSize.x, 40.0f}).AddComponent<engine::ui::Text>();
  text.SetFontSize(size);
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  return text;
}

engine::GameObject& BuildCardView() {
  engine::GameObject& root = UiObject::Create(std::string(kCardViewTemplate));
  UiObject::Rect(root).SetSizeDelta(kCardSize);
  auto& view = root.AddComponent<game::CardUI>();
  engine::Transform& t = root.transform();

  auto& background = Element(t, "Background", {0.0f, 0.0f}, kCardSize).AddComponent<engine::ui::Image>();
  view.SetImageBg(&background);
  auto& icon = Element(t, "Icon", {0.0f, 20.0f}, {80.0f, 80.0f}).AddComponent<engine::ui::Image>();
  icon.SetRaycastTarget(false);
  view.SetIcon(&icon);
  view.SetTextLevel(&Label(t, "Level", {0.0f, 75.0f}, 22));
  view.SetTextCost(&Label(t, "Cost", {0.0f, -70.0f}, 26));
  // The veil over a card the wallet cannot pay (or at its maximum); it lets clicks through, so
  // a refused purchase still answers with its haptic.
  engine::GameObject& veil = Element(t, "NotMoney", {0.0f, 0.0f}, kCardSize);
  auto& shade = veil.AddComponent<engine::ui::Image>();
  shade.SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.45f});
  shade.SetRaycastTarget(false);
  view.SetNotMoney(&veil);
  view.SetAssetBuy(engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundClickUI"));

  auto& button = root.AddComponent<engine::ui::Button>();
  button.SetTargetGraphic(&background);
  button.onClick.AddPersistentListener(view, &game::CardUI::Click);
  return root;
}

}  // namespace

void RegisterCardListTemplates() { engine::Templates::Register(std::string(kCardViewTemplate), BuildCardView); }

game::ListUpgradeUI& BuildCardList(engine::Transform& parent, game::DolllarSpawner* spawner) {
  std::vector<std::shared_ptr<game::CardUpgrade>> cards;
  for (std::string_view name : kShippedCards) {
    auto card = engine::Resources::Load<game::CardUpgrade>(std::string(name));
    if (!card) throw std::runtime_error(fmt::format("the card asset \"{}\" is missing; reinstall the game", name));
    cards.push_back(std::move(card));
  }
  const auto count = static_cast<float>(cards.size());
  const float width = count * kCardSize.x + (count - 1.0f) * kCardGap;
  engine::GameObject& root = Element(parent, "CardList", {0.0f, 0.0f}, {width, kCardSize.y});
  engine::ui::RectTransform& rect = UiObject::Rect(root);
  rect.SetAnchorMin({0.5f, 0.0f});
  rect.SetAnchorMax({0.5f, 0.0f});
  rect.SetAnchoredPosition({0.0f, kCardSize.y * 0.5f + 30.0f});
  root.SetActive(false);
  auto& list = root.AddComponent<game::ListUpgradeUI>();
  list.SetCards(std::move(cards));
  list.SetPrefabCard(engine::TemplateRef(std::string(kCardViewTemplate)));
  list.SetDolllarSpawner(spawner);
  root.SetActive(true);
  for (size_t i = 0; i < list.CardUis().size(); ++i) {
    const float x = -width * 0.5f + kCardSize.x * 0.5f + static_cast<float>(i) * (kCardSize.x + kCardGap);
    UiObject::Rect(list.CardUis()[i]->gameObject()).SetAnchoredPosition({x, 0.0f});
  }
  return list;
}

}  // namespace content
