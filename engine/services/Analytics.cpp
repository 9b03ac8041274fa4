// LocalAnalytics: JSON lines appended to a file. Depends on nlohmann-json, Prefs.h (the UTC
// time text), RegularFile and Log. Main thread only.
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/RegularFile.h"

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
  // A pipe or device in the file's place would block the game or swallow the reports.
  const RegularFile out = RegularFile::Open(_file, O_WRONLY | O_APPEND | O_CREAT);
  std::string problem = out.Problem();
  if (out.IsOpen()) {
    // One write of the whole line: an appended line never interleaves with another writer's.
    const std::string record = text + '\n';
    std::size_t written = 0;
    while (written < record.size()) {
      const ssize_t n = ::write(out.Fd(), record.data() + written, record.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        problem = std::strerror(n < 0 ? errno : EIO);
        break;
      }
      written += static_cast<std::size_t>(n);
    }
  }
  if (!problem.empty() && !_warned) {
    // Once per run: a full disk would otherwise fill the log with the same line.
    _warned = true;
    Log::Warning(fmt::format("analytics: cannot append to {} ({}); reports are dropped until it is writable",
                             _file.string(), problem));
  }
}

}  // namespace engine
