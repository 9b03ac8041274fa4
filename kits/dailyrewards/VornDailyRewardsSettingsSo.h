// VornDailyRewardsSettingsSo: the daily track's settings asset ("VornDailyRewardsSettings"):
// its rewards by asset name, in track order. Depends on engine/core Resources.
// Main thread only.
#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Resources.h"
#include "kits/dailyrewards/VornDailyRewardSo.h"

namespace vorn {

class VornDailyRewardsSettingsSo : public engine::Asset<VornDailyRewardsSettingsSo> {
 public:
  // The name the settings asset is loaded by.
  static constexpr std::string_view kResourceName = "VornDailyRewardsSettings";

  // The reward assets, by name, in track order.
  std::vector<engine::AssetRef<VornDailyRewardSo>> rewards;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornDailyRewardsSettingsSo> {
  using S = vorn::VornDailyRewardsSettingsSo;
  static constexpr std::string_view Name = "VornDailyRewardsSettingsSo";
  static constexpr auto List = std::make_tuple(engine::Field("rewards", &S::rewards));
};
