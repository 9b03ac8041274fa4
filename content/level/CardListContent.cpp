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

// A text on a dark plate of its own, drawn over the card and its veil, so it reads on every
// card colour and on a veiled card too.
engine::ui::Text& Label(engine::Transform& parent, const char* name, engine::Vec2 position, int size) {
  const engine::Vec2 extent{kCardSize.x - 24.0f, 40.0f};
  engine::GameObject& plate = Element(parent, name, position, extent);
  auto& image = plate.AddComponent<engine::ui::Image>();
  image.SetColor(engine::Color{0.09f, 0.11f, 0.15f, 1.0f});
  image.SetRaycastTarget(false);
  auto& text = Element(plate.transform(), "Text", {0.0f, 0.0f}, extent).AddComponent<engine::ui::Text>();
  text.SetFontSize(size);
  text.SetColor(engine::Color{0.97f, 0.97f, 0.97f, 1.0f});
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
  // The veil over a card the wallet cannot pay (or at its maximum); it lets clicks through, so
  // a refused purchase still answers with its haptic.
  engine::GameObject& veil = Element(t, "NotMoney", {0.0f, 0.0f}, kCardSize);
  auto& shade = veil.AddComponent<engine::ui::Image>();
  shade.SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.45f});
  shade.SetRaycastTarget(false);
  view.SetNotMoney(&veil);
  view.SetTextLevel(&Label(t, "Level", {0.0f, 75.0f}, 22));
  view.SetTextCost(&Label(t, "Cost", {0.0f, -70.0f}, 26));
  view.SetAssetBuy(engine::Resources::Load<vorn::SoundAsset>("Sounds/SoundClickUI"));

  auto& button = root.AddComponent<engine::ui::Button>();
  button.SetTargetGraphic(&background);
  button.onClick.AddPersistentListener(view, &game::CardUI::Click);
  return root;
}

// Lays the list's card views out in a centred row whenever their number changes. The list makes
// its views in its Awake, which a scene build runs only when the build ends, so the row cannot
// be placed when the list is built.
class CardRow : public engine::Behaviour {
 public:
  void Place() {
    const auto* list = gameObject().GetComponent<game::ListUpgradeUI>();
    if (list == nullptr || list->CardUis().size() == _placed) return;
    _placed = list->CardUis().size();
    const auto count = static_cast<float>(_placed);
    const float width = count * kCardSize.x + (count - 1.0f) * kCardGap;
    UiObject::Rect(gameObject()).SetSizeDelta({width, kCardSize.y});
    for (size_t i = 0; i < _placed; ++i) {
      game::CardUI* view = list->CardUis()[i].Get();
      if (view == nullptr) continue;
      const float x = -width * 0.5f + kCardSize.x * 0.5f + static_cast<float>(i) * (kCardSize.x + kCardGap);
      UiObject::Rect(view->gameObject()).SetAnchoredPosition({x, 0.0f});
    }
  }

 protected:
  void LateUpdate() override { Place(); }

 private:
  size_t _placed = 0;
};

}  // namespace

void RegisterCardListTemplates() { engine::Templates::Register(std::string(kCardViewTemplate), BuildCardView); }

game::ListUpgradeUI& BuildCardList(engine::Transform& parent, game::DolllarSpawner* spawner) {
  std::vector<std::shared_ptr<game::CardUpgrade>> cards;
  for (std::string_view name : kShippedCards) {
    auto card = engine::Resources::Load<game::CardUpgrade>(std::string(name));
    if (!card) throw std::runtime_error(fmt::format("the card asset \"{}\" is missing; reinstall the game", name));
    cards.push_back(std::move(card));
  }
  // The row sizes itself to its cards when it places them.
  engine::GameObject& root = Element(parent, "CardList", {0.0f, 0.0f}, kCardSize);
  engine::ui::RectTransform& rect = UiObject::Rect(root);
  rect.SetAnchorMin({0.5f, 0.0f});
  rect.SetAnchorMax({0.5f, 0.0f});
  rect.SetAnchoredPosition({0.0f, kCardSize.y * 0.5f + 30.0f});
  root.SetActive(false);
  auto& list = root.AddComponent<game::ListUpgradeUI>();
  list.SetCards(std::move(cards));
  list.SetPrefabCard(engine::TemplateRef(std::string(kCardViewTemplate)));
  list.SetDolllarSpawner(spawner);
  auto& row = root.AddComponent<CardRow>();
  root.SetActive(true);
  // Outside a scene build the views exist now: place them at once.
  row.Place();
  return list;
}

}  // namespace content
