// ListUpgradeUI: the views of the card list and their click listeners. Depends on CardUI,
// CardUpgrade, DolllarSpawner and engine/core Templates. Main thread only.
#include "game/economy/ListUpgradeUI.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/economy/CardUI.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/DolllarSpawner.h"

namespace game {

// Builds one view per card and turns a click on a view into a particle at that view's position.
// Awake creates the views through LoadList and CreateCard. The _listening flag settles where a
// view's click listener is added: in OnEnable for views already listed, in CreateCard for one made
// while the list is enabled.
void ListUpgradeUI::SetDolllarSpawner(DolllarSpawner* spawner) {
  _dolllarSpawner = engine::Ref<DolllarSpawner>(spawner);
}

void ListUpgradeUI::Awake() { LoadList(); }

void ListUpgradeUI::LoadList() {
  for (const auto& card : _cards) CreateCard(card);
}

CardUI& ListUpgradeUI::CreateCard(std::shared_ptr<CardUpgrade> card) {
  // Checked before anything is instantiated, so a null card leaves no half-made view; views of
  // earlier cards stay listed.
  if (!card)
    throw std::invalid_argument(
        fmt::format("ListUpgradeUI on '{}': a card of the list is null; remove it or name an existing card asset",
                    gameObject().Name()));
  engine::Transform* parent = _content ? _content.Get() : &transform();
  auto& view = engine::InstantiateAs<CardUI>(_prefabCard, parent);
  _listCards.emplace_back(&view);
  // Without the flag test, a view made before OnEnable would be added here and then again there.
  if (_listening) view.OnClick.AddListener(*this, &ListUpgradeUI::OnClickCard);
  view.Init(std::move(card));
  return view;
}

void ListUpgradeUI::OnClickCard(CardUI& view) {
  if (DolllarSpawner* spawner = _dolllarSpawner.Get()) spawner->ShowParticle(view.transform().Position());
}

void ListUpgradeUI::OnEnable() {
  for (const auto& view : _listCards)
    if (CardUI* live = view.Get()) live->OnClick.AddListener(*this, &ListUpgradeUI::OnClickCard);
  _listening = true;
}

void ListUpgradeUI::OnDisable() {
  for (const auto& view : _listCards)
    if (CardUI* live = view.Get()) live->OnClick.RemoveListener(*this, &ListUpgradeUI::OnClickCard);
  _listening = false;
}

}  // namespace game
