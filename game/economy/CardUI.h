// CardUI: the view of one upgrade card — background, icon, level and price texts, the marker
// of a card that cannot be bought — and the purchase its button asks for. Depends on
// CardUpgrade, PlayerData, vorn SoundAsset, engine/ui and engine/services Haptics.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SerialEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {
class SoundAsset;
}  // namespace vorn

namespace game {

class CardUpgrade;
class PlayerData;

class CardUI : public engine::Behaviour {
 public:
  // Raised with this view when a purchase is accepted, before the money is taken.
  engine::SerialEvent<CardUI&> OnClick;

  // Shows the card: its pictures, then its cost and level (each listener replays once), then
  // the saved level is applied (which raises both events again).
  void Init(std::shared_ptr<CardUpgrade> card);
  // The purchase, bound to the card's button: accepted when the wallet covers the price, the
  // card is below its maximum and its purchase can be fulfilled; the money, the card's level
  // and whatever the purchase built are saved together. A refused one only plays the failure
  // haptic.
  void Click();

  // Listener of the card's level: the level text, then price text and marker for that level.
  void CardOnOnUpdateLevel(std::int32_t level);
  // Listener of the card's cost: the price text and marker.
  void CardOnOnUpdateCost(std::int32_t cost);
  // Listener of the wallet: only the marker changes.
  void UpdateMoneyCount(std::int32_t money);

  // The card shown, or null before Init.
  [[nodiscard]] const std::shared_ptr<CardUpgrade>& Card() const { return _card; }

  // --- designer data (template builders and tests), set before creation ---
  void SetImageBg(engine::ui::Image* image) { _imageBg = engine::Ref<engine::ui::Image>(image); }
  void SetIcon(engine::ui::Image* image) { _icon = engine::Ref<engine::ui::Image>(image); }
  void SetTextLevel(engine::ui::Text* text) { _textLevel = engine::Ref<engine::ui::Text>(text); }
  void SetTextCost(engine::ui::Text* text) { _textCost = engine::Ref<engine::ui::Text>(text); }
  void SetNotMoney(engine::GameObject* marker) { _notMoney = engine::Ref<engine::GameObject>(marker); }
  void SetAssetBuy(std::shared_ptr<vorn::SoundAsset> sound) { _assetBuy = std::move(sound); }
  // The wallet; the shipped "PlayerData" asset is used when none was set.
  void SetPlayerData(std::shared_ptr<PlayerData> wallet) { _playerData = std::move(wallet); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  [[nodiscard]] bool CanPay(std::int32_t cost) const;
  void SetCostText(std::int32_t cost);
  void ShowNotMoney(bool shown);
  // At or above the maximum: "MAX LVL" and the marker.
  void ShowMaxLevelIfReached();

  engine::Ref<engine::ui::Image> _imageBg;
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Text> _textLevel;
  // The level text's designed font size, taken the first time it is set (0 before).
  int _textLevelSize = 0;
  engine::Ref<engine::ui::Text> _textCost;
  engine::Ref<engine::GameObject> _notMoney;
  std::shared_ptr<vorn::SoundAsset> _assetBuy;
  std::shared_ptr<PlayerData> _playerData;
  std::shared_ptr<CardUpgrade> _card;
};

}  // namespace game
