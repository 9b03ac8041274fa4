// LocalAnalytics: JSON lines appended to a file. Depends on nlohmann-json, Prefs.h (the UTC
// time text) and Log. Main thread only.
#include "engine/services/Analytics.h"

#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace engine {

LocalAnalytics::LocalAnalytics(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(std::move(clock)) {
  if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
}

void LocalAnalytics::MainMenuLoaded() { Append({{"event", "main_menu_loaded"}}); }
void LocalAnalytics::GameplayStarted() { Append({{"event", "gameplay_started"}}); }
void LocalAnalytics::LevelStarted(int level) { Append({{"event", "level_started"}, {"level", level}}); }
void LocalAnalytics::LevelCompleted() { Append({{"event", "level_completed"}}); }
void LocalAnalytics::TutorialStepStarted(int step) { Append({{"event", "tutorial_step_started"}, {"step", step}}); }
void LocalAnalytics::TutorialStepCompleted() { Append({{"event", "tutorial_step_completed"}}); }

void LocalAnalytics::Append(nlohmann::ordered_json line) {
  line["time"] = FormatUtcMillis(_clock());
  const std::string text = line.dump();
  if (_file.empty()) {
    Log::Debug(fmt::format("analytics: {}", text));
    return;
  }
  std::error_code ec;
  if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
  std::ofstream out(_file, std::ios::app | std::ios::binary);
  out << text << '\n';
  out.flush();
  if (!out && !_warned) {
    // Once per run: a full disk would otherwise fill the log with the same line.
    _warned = true;
    Log::Warning(
        fmt::format("analytics: cannot append to {}; reports are dropped until it is writable", _file.string()));
  }
}

}  // namespace engine
