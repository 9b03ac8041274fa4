// DailyRewardsScreen: the daily reward screen (VornTestDailyRewards) — a day cell and a track
// view over the daily rewards kit, with a claim button and its keys. Depends on
// kits/dailyrewards and engine/ui. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/dailyrewards/VornDailyRewardInvolved.h"
#include "kits/dailyrewards/VornDailyRewardsInvolved.h"

namespace content::kits {

// One day of the track: "Day N" and whether it was received, is ready or still locked.
class DailyRewardCell : public vorn::VornDailyRewardInvolved {
 public:
  engine::Ref<engine::ui::Image> ground;
  engine::Ref<engine::ui::Text> state;

  // The state text shown now ("Received", "Ready", "Locked").
  [[nodiscard]] std::string StateText() const;
  void OnUpdateUi() override;
  void Clear() override;
};

// The whole track: refreshes the cells, the claim button and the time to the next reward;
// the claim button and Space or Enter claim the next day.
class DailyRewardsView : public vorn::VornDailyRewardsInvolved {
 public:
  std::vector<engine::Ref<DailyRewardCell>> cells;
  engine::Ref<engine::ui::Text> status;
  engine::Ref<engine::ui::Text> claimLabel;
  engine::Ref<engine::ui::Button> claimButton;

  // Claims the next day of the track.
  void Claim();
  void OnEnabled() override { Refresh(); }
  void OnDisabled() override {}
  void OnDailyRewardsChanged() override { Refresh(); }
  void Update() override;

 private:
  void Refresh();
};

}  // namespace content::kits
