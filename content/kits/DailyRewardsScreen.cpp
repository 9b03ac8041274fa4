// DailyRewardsScreen: building the daily reward screen, its cells and its view. Depends on
// kits/dailyrewards, engine/ui and engine/input. Main thread only.
#include "content/kits/DailyRewardsScreen.h"

#include <chrono>

#include <fmt/format.h>

#include "content/kits/KitScenes.h"
#include "content/kits/KitUi.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiObject.h"
#include "kits/dailyrewards/VornDailyRewards.h"

namespace content::kits {
namespace {

using engine::ui::UiObject;

constexpr int kDays = 7;
const engine::Color kReceived{0.11f, 0.36f, 0.20f, 1.0f};
const engine::Color kReady{0.50f, 0.32f, 0.04f, 1.0f};

// The cell's day may be claimed now.
bool IsReady(const vorn::VornDailyRewardInvolved& cell) {
  if (!vorn::VornDailyRewards::HasInstance()) return false;
  const vorn::VornDailyRewards& rewards = *vorn::VornDailyRewards::Instance();
  const auto& reward = cell.RewardSo();
  return reward && !reward->Received() && rewards.HasRewards() && cell.day == rewards.LastRewardedDay() + 1;
}

std::string Countdown(vorn::VornDailyRewards::TimeSpan left) {
  const auto seconds = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

std::string DailyRewardCell::StateText() const {
  const auto& reward = RewardSo();
  if (!reward) return "Locked";
  if (reward->Received()) return "Received";
  return IsReady(*this) ? "Ready" : "Locked";
}

void DailyRewardCell::OnUpdateUi() {
  const std::string text = StateText();
  if (engine::ui::Text* label = state.Get()) label->SetText(text);
  if (engine::ui::Image* image = ground.Get())
    image->SetColor(text == "Received" ? kReceived : text == "Ready" ? kReady : palette::kCell);
}

void DailyRewardCell::Clear() {
  if (engine::ui::Text* label = state.Get()) label->SetText("");
}

void DailyRewardsView::Claim() {
  if (vorn::VornDailyRewards* rewards = vorn::VornDailyRewards::Instance())
    rewards->GiveReward(rewards->LastRewardedDay() + 1);
}

void DailyRewardsView::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) || engine::Input::GetKeyDown(engine::KeyCode::Return)) Claim();
  // The time left and the ready day move with the clock, not only with claims.
  if (Initialized() && engine::Time::FrameCount() % 30 == 0) Refresh();
}

void DailyRewardsView::Refresh() {
  if (!vorn::VornDailyRewards::HasInstance()) return;
  vorn::VornDailyRewards& rewards = *vorn::VornDailyRewards::Instance();
  // The kit starts a new cycle when it loads; a screen left open past the day after the last
  // claim asks it to, so day 1 does not wait for the next launch.
  if (rewards.RewardsCount() > 0 && rewards.AllRewardsReceived() && rewards.HasRewards()) rewards.LoadRewardsState();
  for (const auto& cell : cells)
    if (DailyRewardCell* c = cell.Get()) c->OnUpdateUi();
  const int next = rewards.LastRewardedDay() + 1;
  const bool ready = rewards.HasRewards() && next <= rewards.RewardsCount();
  std::string text;
  if (rewards.RewardsCount() == 0)
    text = "No rewards on the track";
  else if (ready)
    text = fmt::format("Day {} is ready to claim", next);
  else
    text = fmt::format("Next reward in {}", Countdown(rewards.TimeToNextReward()));
  if (engine::ui::Text* label = status.Get()) label->SetText(text);
  if (engine::ui::Text* label = claimLabel.Get())
    label->SetText(ready ? fmt::format("Claim day {}", next) : std::string("Come back tomorrow"));
  if (engine::ui::Button* button = claimButton.Get()) button->SetInteractable(ready);
}

void BuildDailyRewardsScreen() {
  // The kit's views wait for the singleton; the screen is what brings it to life, first, so
  // that its creation hook runs before theirs.
  (void)vorn::VornDailyRewards::Instance();
  engine::Transform& canvas =
      ScreenCanvas("Daily rewards", "Space or Enter: claim the day's reward    click Claim: the same");

  engine::GameObject& track = Panel(canvas, "Track", {0.0f, 80.0f}, {1220.0f, 220.0f}, palette::kPanel);

  engine::GameObject& viewObject = UiObject::Create("TrackView", &canvas);
  Place(viewObject, {0.0f, 0.0f}, {10.0f, 10.0f});
  auto& view = viewObject.AddComponent<DailyRewardsView>();
  for (int i = 0; i < kDays; ++i) {
    engine::GameObject& cellObject =
        Panel(track.transform(), "Day" + std::to_string(i + 1), {-495.0f + 165.0f * static_cast<float>(i), 0.0f},
              {150.0f, 180.0f}, palette::kCell);
    auto& cell = cellObject.AddComponent<DailyRewardCell>();
    cell.day = i + 1;
    cell.ground = engine::Ref<engine::ui::Image>(cellObject.GetComponent<engine::ui::Image>());
    Label(cellObject.transform(), "Title", fmt::format("Day {}", i + 1), 28, {0.0f, 40.0f}, {140.0f, 40.0f});
    cell.state = engine::Ref<engine::ui::Text>(
        &Label(cellObject.transform(), "State", "", 22, {0.0f, -40.0f}, {140.0f, 34.0f}, palette::kText));
    view.cells.emplace_back(&cell);
  }
  engine::ui::Button& claim = MakeButton(canvas, "Claim", "Claim", {0.0f, -120.0f}, {340.0f, 64.0f});
  claim.onClick.AddPersistentListener(view, &DailyRewardsView::Claim);
  view.claimButton = engine::Ref<engine::ui::Button>(&claim);
  view.claimLabel = engine::Ref<engine::ui::Text>(
      claim.gameObject().transform().GetChild(0).gameObject().GetComponent<engine::ui::Text>());
  view.status = engine::Ref<engine::ui::Text>(
      &Label(canvas, "Status", "", 24, {0.0f, -200.0f}, {800.0f, 40.0f}, palette::kMutedText));
  engine::Log::Info(fmt::format("{}: screen built", kDailyRewardsScene));
}

}  // namespace content::kits
