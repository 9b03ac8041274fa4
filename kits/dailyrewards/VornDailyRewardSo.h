// VornDailyRewardSo: one reward of the daily track — its day number and whether it was
// received (saved under "vorn.pf.days_reward.day_{day}.received") — and the day cells that
// show it. What a reward grants is for subclasses (GetReward) and the cells' listeners.
// Depends on engine/core Resources and Prefs. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace vorn {

class VornDailyRewardInvolved;

class VornDailyRewardSo : public engine::Asset<VornDailyRewardSo> {
 public:
  // The reward's day number, counted from 1.
  int day = 0;

  // The save-store key of the received flag of a day.
  [[nodiscard]] static std::string ReceivedKey(int day);

  [[nodiscard]] bool Received() const { return _reseived; }
  // Saves the flag under its key, then stores it.
  void SetReceived(bool value);
  // Whether the reward is the next one and may be claimed (computed when the state loads).
  [[nodiscard]] bool CanReceive() const { return _canReceive; }
  void SetCanReceive(bool value) { _canReceive = value; }

  // Marks the reward received, then tells its cells (OnReward, in order).
  virtual void GetReward();
  // Marks it not received.
  void Reset() { SetReceived(false); }
  // Attaches and detaches a day cell (a cell attached twice is told twice).
  void Register(VornDailyRewardInvolved& cell);
  void UnRegister(VornDailyRewardInvolved& cell);

  // Reads the received flag from the save store (false without one).
  void OnLoaded() override;

 private:
  std::vector<engine::Ref<VornDailyRewardInvolved>> _involveds;
  bool _reseived = false;
  bool _canReceive = false;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornDailyRewardSo> {
  using S = vorn::VornDailyRewardSo;
  static constexpr std::string_view Name = "VornDailyRewardSo";
  static constexpr auto List = std::make_tuple(engine::Field("day", &S::day));
};
