// ListUpgradeUI: the on-screen list of upgrade cards — one view per card asset, made when the
// list is created, in the order of the designer's list — and the particle played at a card
// when it is bought. Depends on CardUI, CardUpgrade, DolllarSpawner and engine/core Templates.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace game {

class CardUI;
class CardUpgrade;
class DolllarSpawner;

class ListUpgradeUI : public engine::Behaviour {
 public:
  // The views made so far, in the order of the card assets.
  [[nodiscard]] const std::vector<engine::Ref<CardUI>>& CardUis() const { return _listCards; }
  // CreateCard for each card asset, in order.
  void LoadList();
  // Instantiates the card template under the content, appends the view, listens to its clicks
  // while the list is enabled and shows the card on it.
  CardUI& CreateCard(std::shared_ptr<CardUpgrade> card);
  // Listener of each view's OnClick: the purchase particle at the view.
  void OnClickCard(CardUI& view);

  // --- designer data (template builders and tests), set before creation ---
  void SetCards(std::vector<std::shared_ptr<CardUpgrade>> cards) { _cards = std::move(cards); }
  void SetPrefabCard(engine::TemplateRef prefab) { _prefabCard = std::move(prefab); }
  // Parent of the views (this object when none is set).
  void SetContent(engine::Transform* content) { _content = engine::Ref<engine::Transform>(content); }
  void SetDolllarSpawner(DolllarSpawner* spawner);

 protected:
  // Makes the views.
  void Awake() override;
  // Listens to every view's clicks; the disable hook stops, so a list shown again in a later
  // lobby still plays its purchase particle.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<CardUpgrade>> _cards;
  engine::TemplateRef _prefabCard;
  engine::Ref<engine::Transform> _content;
  engine::Ref<DolllarSpawner> _dolllarSpawner;
  std::vector<engine::Ref<CardUI>> _listCards;
  bool _listening = false;
};

}  // namespace game
