// GameLoader: the game's hand-off point in the framework's start-up. Once the framework has
// loaded its systems it shows the between-levels scene, swaps the level scene in behind it,
// makes it active and hands control back to the loader; it also keeps three saved counters
// of launches and levels. Depends on the framework's singleton base, loader lists, scene
// manager, game core and settings. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/VornSingleton.h"
#include "engine/core/Scene.h"

namespace game {

class GameLoader : public vorn::VornSingleton<GameLoader> {
 public:
  static constexpr std::string_view FullName = "GameLoader";
  using Callback = std::function<void()>;

  // Subsystem-registration hook: appends the cached first-priority action that creates the
  // singleton under the root and takes the loader's start-game delegate.
  static void SubsystemRegistration();
  // Registers SubsystemRegistration with the engine's start-up phases.
  static void RegisterStartupHooks();
  // The start-game delegate: Load(callback) on the singleton.
  static void GameStartActionAfterLoadCores(Callback callback);

  // The editor path when play started in the editor, else LoadingLevel.
  void Load(Callback callback);
  // Loads the current level scene behind the between-levels scene; then the callback.
  void LoadingLevel(Callback callback);
  // Another attempt at the same level scene.
  void RestartCurrentLevel();
  // A fresh attempt counter and the level scene again (the index stays).
  void LoadNexLevel();
  // The next level index, saved.
  void ChangeCurrentUserGameLevel();

  [[nodiscard]] int CurrentUserGameLevel() const { return _currentUserGameLevel; }
  [[nodiscard]] bool IsNewLevel() const { return _isNewLevel; }
  [[nodiscard]] int CurrentUserGameLevelAttempt() const { return _currentUserGameLevelAttempt; }
  [[nodiscard]] const std::string& CurrentLevelName() const { return _currentLevelName; }
  [[nodiscard]] int CurrentUserLevelCount() const { return _currentUserLevelCount; }
  // The level scene names read from the settings at creation.
  [[nodiscard]] const std::vector<std::string>& Scenes() const { return _scenes; }

 protected:
  // Reads the scene names and the saved counters; counts this launch.
  void Awake() override;

 private:
  static constexpr const char* _currentUserGameLevelSaveKey = "CurrentUserGameLevel";
  static constexpr const char* _currentUserGameLevelAttemptSaveKey = "CurrentUserGameLevelAttempt";
  static constexpr const char* _currentUserLevelCountKey = "CurrentUserLevelCount";

  void LoadLevelBehind(engine::Scene between, Callback callback);
  void LoadInEditor(Callback callback);
  void FinishEditor(const std::string& editorLevel, Callback callback);
  void ReportNoLevelScenes();

  std::string _betweenLevelsScene;
  std::vector<std::string> _scenes;
  int _currentUserGameLevel = 0;
  bool _isNewLevel = false;
  int _currentUserGameLevelAttempt = 0;
  std::string _currentLevelName;
  int _currentUserLevelCount = 0;
};

}  // namespace game
