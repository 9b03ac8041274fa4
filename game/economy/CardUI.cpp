// CardUI: the card view's texts and marker, its listeners' lifetime and the purchase.
// Depends on CardUpgrade, PlayerData, ExtensionString, vorn SoundAsset, engine/core Prefs and
// engine/services Haptics. Main thread only.
#include "game/economy/CardUI.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/sound/SoundAsset.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/services/Services.h"
#include "game/economy/CardUpgrade.h"
#include "game/economy/PlayerData.h"
#include "game/flow/ExtensionString.h"

namespace game {
namespace {
constexpr const char* kMaxLevelText = "MAX LVL";

// Sets the text at its designed size, smaller when it would run past its rect's width (a level
// of ten digits), so it never spills over the next card. Texts have no wrapping.
void SetFittedText(engine::ui::Text& text, std::string value, int designedSize) {
  text.SetText(std::move(value));
  text.SetFontSize(designedSize);
  const float width = text.rectTransform().rect().width;
  while (text.fontSize() > 1 && text.preferredWidth() > width) text.SetFontSize(text.fontSize() - 1);
}
}  // namespace

void CardUI::Awake() {
  if (!_playerData) _playerData = engine::Resources::Load<PlayerData>("PlayerData");
  if (!_playerData)
    throw std::logic_error(fmt::format(
        "CardUI on '{}': no wallet; set one with SetPlayerData or ship the \"PlayerData\" asset", gameObject().Name()));
}

void CardUI::OnEnable() {
  if (_card) {
    _card->AddListenerUpdateCost(*this, &CardUI::CardOnOnUpdateCost);
    _card->AddListenerUpdateLevel(*this, &CardUI::CardOnOnUpdateLevel);
  }
  if (_playerData) _playerData->AddListenerUpdateMoney(*this, &CardUI::UpdateMoneyCount);
}

void CardUI::OnDisable() {
  if (_playerData) _playerData->OnUpdateMoney.Remove(*this, &CardUI::UpdateMoneyCount);
  if (!_card) return;
  _card->OnUpdateLevel.Remove(*this, &CardUI::CardOnOnUpdateLevel);
  _card->OnUpdateCost.Remove(*this, &CardUI::CardOnOnUpdateCost);
  _card->SaveData();
}

void CardUI::Init(std::shared_ptr<CardUpgrade> card) {
  if (!card) throw std::invalid_argument("CardUI::Init: the card is null; pass the card asset to show");
  _card = std::move(card);
  if (auto* background = _imageBg.Get()) background->SetSprite(_card->ColorCard());
  if (auto* icon = _icon.Get()) icon->SetSprite(_card->Icon());
  _card->AddListenerUpdateCost(*this, &CardUI::CardOnOnUpdateCost);
  _card->AddListenerUpdateLevel(*this, &CardUI::CardOnOnUpdateLevel);
  _card->LoadData();
}

void CardUI::Click() {
  if (!_card) return;
  const std::int32_t cost = _card->Cost();
  if (!CanPay(cost) || _card->HaveMaxLevel() || !_card->CanFulfilPurchase()) {
    engine::Services::Haptics().PlayPreset(engine::HapticPatterns::Failure);
    return;
  }
  if (_assetBuy) _assetBuy->Play();
  engine::Services::Haptics().PlayPreset(engine::HapticPatterns::LightImpact);
  OnClick.Invoke(*this);
  // What was paid and what it bought land in the save store together: a process killed right
  // after a purchase restarts with a train that matches the money it has.
  engine::Prefs::Group([&] {
    _playerData->RemoveMoney(cost);
    _card->Upgrade();
    _playerData->SaveData();
    _card->SaveData();
  });
  engine::Log::Info(fmt::format("Card: {} bought for {}; level {}, wallet {}", _card->LevelKey(), cost, _card->Level(),
                                _playerData->Money()));
}

void CardUI::CardOnOnUpdateLevel(std::int32_t level) {
  if (auto* text = _textLevel.Get()) {
    if (_textLevelSize == 0) _textLevelSize = text->fontSize();
    SetFittedText(*text, fmt::format("LVL {}", level), _textLevelSize);
  }
  if (!_card) return;
  if (!_card->HaveMaxLevel()) {
    ShowNotMoney(!CanPay(_card->Cost()));
    SetCostText(_card->Cost());
  } else {
    ShowMaxLevelIfReached();
  }
}

void CardUI::CardOnOnUpdateCost(std::int32_t cost) {
  SetCostText(cost);
  ShowNotMoney(!CanPay(cost));
  ShowMaxLevelIfReached();
}

void CardUI::UpdateMoneyCount(std::int32_t /*money*/) {
  if (!_card) return;
  ShowNotMoney(!CanPay(_card->Cost()));
  ShowMaxLevelIfReached();
}

bool CardUI::CanPay(std::int32_t cost) const { return _playerData && _playerData->HaveMoney(cost); }

void CardUI::SetCostText(std::int32_t cost) {
  if (auto* text = _textCost.Get()) text->SetText(ExtensionString::FormatNumber(cost) + " $");
}

void CardUI::ShowNotMoney(bool shown) {
  if (auto* marker = _notMoney.Get()) marker->SetActive(shown);
}

void CardUI::ShowMaxLevelIfReached() {
  if (!_card || !_card->HaveMaxLevel()) return;
  if (auto* text = _textCost.Get()) text->SetText(kMaxLevelText);
  ShowNotMoney(true);
}

}  // namespace game
