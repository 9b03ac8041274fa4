// TimerScreen: building the countdown timer screen and driving its timer. Depends on
// kits/timer, engine/ui and engine/input. Main thread only.
#include "content/kits/TimerScreen.h"

#include <fmt/format.h>

#include "content/kits/KitScenes.h"
#include "content/kits/KitUi.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiObject.h"

namespace content::kits {
namespace {
using engine::ui::UiObject;
// Runs one countdown timer behind a time label, a state label and a short event log. Keys and
// buttons share StartLong, StartShort and Stop, which set the labels and drive the timer; its
// handlers report back through Note, which trims the log to this many lines and has Show redraw
// it. Awake must come before any start or stop, because it creates the timer.
constexpr size_t kShownEvents = 6;

std::string Clock(const vorn::DateTime& left) {
  // Hours are folded into minutes, so 1:05:09 reads "65:09". The date part is not read, so the
  // time left has to stay under 24 hours.
  return fmt::format("{:02}:{:02}", left.Hour() * 60 + left.Minute(), left.Second());
}
}  // namespace

void TimerScreen::Awake() {
  _timer = std::make_unique<vorn::VornTimer>();
  // Reads the seconds when the event fires, not when the handler is added, so Start has to store
  // them before it starts the timer.
  _timer->handleStartTimer.Add([this] { Note(fmt::format("start {} s", _started)); });
  _timer->handleTickTimer.Add([this](vorn::DateTime left) {
    // Labels are looked up at each event because BuildTimerScreen assigns them after adding the
    // component; an unset one is skipped while the event is still logged.
    if (engine::ui::Text* label = time.Get()) label->SetText(Clock(left));
    Note("tick " + Clock(left));
  });
  _timer->handleEndTimer.Add([this] {
    if (engine::ui::Text* label = state.Get()) label->SetText("Finished");
    Note("end");
  });
}

void TimerScreen::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) StartLong();
  if (engine::Input::GetKeyDown(engine::KeyCode::Z)) StartShort();
  if (engine::Input::GetKeyDown(engine::KeyCode::X)) Stop();
}

void TimerScreen::Start(int seconds) {
  _started = seconds;
  // Set before the timer starts: should the end event fire inside StartTimer, "Finished" is not
  // overwritten by "Counting".
  if (engine::ui::Text* label = state.Get()) label->SetText("Counting");
  // Shows the full time without waiting for a tick: 10 seconds of ticks on a default DateTime read
  // "00:10".
  if (engine::ui::Text* label = time.Get())
    label->SetText(Clock(vorn::DateTime().AddTicks(seconds * vorn::DateTime::kTicksPerSecond)));
  _timer->StartTimer(seconds);
}

void TimerScreen::Stop() {
  _timer->StopTimer();
  if (engine::ui::Text* label = state.Get()) label->SetText("Stopped");
  // Noted here because none of the handlers added in Awake reports a stop.
  Note("stop");
}

void TimerScreen::Note(std::string line) {
  // Appending before trimming keeps the newest line: a seventh entry pushes out the oldest.
  _events.push_back(std::move(line));
  while (_events.size() > kShownEvents) _events.pop_front();
  Show();
}

void TimerScreen::Show() {
  std::string text;
  // The line break goes in front of every line but the first, so the text has none at its end.
  for (const auto& line : _events) text += (text.empty() ? "" : "\n") + line;
  if (engine::ui::Text* label = events.Get()) label->SetText(text);
}

void BuildTimerScreen() {
  engine::Transform& canvas =
      ScreenCanvas("Countdown timer", "Space: start 10 s    Z: start 0 s    X: stop    or click the buttons");
  engine::GameObject& face = Panel(canvas, "Face", {-250.0f, 60.0f}, {560.0f, 300.0f}, palette::kPanel);
  engine::GameObject& screenObject = UiObject::Create("TimerScreen", &canvas);
  // Holds only the component and no graphic, so its small size is never seen.
  Place(screenObject, {0.0f, 0.0f}, {10.0f, 10.0f});
  auto& screen = screenObject.AddComponent<TimerScreen>();
  screen.time =
      engine::Ref<engine::ui::Text>(&Label(face.transform(), "Time", "00:00", 110, {0.0f, 30.0f}, {540.0f, 150.0f}));
  screen.state = engine::Ref<engine::ui::Text>(
      &Label(face.transform(), "State", "Idle", 30, {0.0f, -100.0f}, {540.0f, 44.0f}, palette::kMutedText));
  engine::GameObject& log = Panel(canvas, "Events", {350.0f, 60.0f}, {460.0f, 300.0f}, palette::kPanel);
  Label(log.transform(), "Title", "Events", 24, {0.0f, 120.0f}, {440.0f, 34.0f});
  screen.events =
      engine::Ref<engine::ui::Text>(&Label(log.transform(), "Lines", "", 22, {0.0f, -20.0f}, {420.0f, 220.0f},
                                           palette::kMutedText, engine::ui::TextAnchor::UpperLeft));
  MakeButton(canvas, "StartLong", "Start 10 s", {-300.0f, -200.0f}, {260.0f, 64.0f})
      .onClick.AddPersistentListener(screen, &TimerScreen::StartLong);
  MakeButton(canvas, "StartShort", "Start 0 s", {0.0f, -200.0f}, {260.0f, 64.0f})
      .onClick.AddPersistentListener(screen, &TimerScreen::StartShort);
  MakeButton(canvas, "Stop", "Stop", {300.0f, -200.0f}, {260.0f, 64.0f})
      .onClick.AddPersistentListener(screen, &TimerScreen::Stop);
  engine::Log::Info(fmt::format("{}: screen built", kTimerScene));
}

}  // namespace content::kits
