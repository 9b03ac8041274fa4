// IAnalytics: the game's progress reports (menu, gameplay, level and tutorial steps).
// LocalAnalytics appends one JSON object per line to <dataDir>/analytics.jsonl:
//   {"event":"level_started","level":3,"time":"2026-01-02T03:04:05.678Z"}
// A report that cannot be written (nor one whose file is a pipe or a device) is logged as a
// warning and dropped: analytics never stop the game. Main thread only.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void MainMenuLoaded() = 0;
  virtual void GameplayStarted() = 0;
  // A level (numbered as the game numbers it) began.
  virtual void LevelStarted(int level) = 0;
  virtual void LevelCompleted() = 0;
  // A tutorial step began.
  virtual void TutorialStepStarted(int step) = 0;
  virtual void TutorialStepCompleted() = 0;
};

class LocalAnalytics : public IAnalytics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Writes to `file` (its folder is created on first write); an empty path only logs at debug
  // level. `clock` stamps the lines (the system clock when empty).
  explicit LocalAnalytics(std::filesystem::path file, Clock clock = {});

  void MainMenuLoaded() override;
  void GameplayStarted() override;
  void LevelStarted(int level) override;
  void LevelCompleted() override;
  void TutorialStepStarted(int step) override;
  void TutorialStepCompleted() override;

  // The file written.
  [[nodiscard]] const std::filesystem::path& File() const { return _file; }

 private:
  void Append(nlohmann::ordered_json line);

  std::filesystem::path _file;
  Clock _clock;
  bool _warned = false;
};

}  // namespace engine
