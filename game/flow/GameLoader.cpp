// GameLoader: registration, saved counters and the level-scene swap behind the splash.
// Depends on VornLoader, VornSceneManager, VornGameCore, VornGameSettings, engine prefs and
// scenes. Main thread only.
#include "game/flow/GameLoader.h"

#include <algorithm>

#include "core/foundation/VornLog.h"
#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornLoader.h"
#include "core/startup/VornSceneManager.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"

namespace game {
namespace {

// One text serves both the error log and the loader's status listeners in ReportNoLevelScenes.
constexpr std::string_view kNoLevelScenes =
    "the settings asset 'VornGameSettings' lists no game scenes; add the level scene names to its gameScenes";

// The function-local static is built on the first call and kept, so every registration appends a
// copy of the same stored action.
const vorn::VornLoader::Action& CachedAction() {
  static const vorn::VornLoader::Action action = [] {
    // The singleton is created before the delegate is set, because the delegate reaches the loader
    // through Instance().
    GameLoader::InstantiateSingleton(true);
    vorn::VornLoader::GameStartActionAfterLoadCores = &GameLoader::GameStartActionAfterLoadCores;
  };
  return action;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void GameLoader::SubsystemRegistration() {
  // When the loader has no first-priority list, nothing is appended and this hook has no effect.
  if (vorn::VornLoader::SystemsInitializeFuncListFirstPriority)
    vorn::VornLoader::SystemsInitializeFuncListFirstPriority->push_back(CachedAction());
}

void GameLoader::RegisterStartupHooks() {
  engine::StartupHooks::Register(engine::StartupPhase::SubsystemRegistration, "GameLoader.SubsystemRegistration",
                                 &GameLoader::SubsystemRegistration);
}

// Without an instance no level is loaded and the callback is not called.
void GameLoader::GameStartActionAfterLoadCores(Callback callback) {
  if (GameLoader* loader = Instance()) loader->Load(std::move(callback));
}

void GameLoader::Awake() {
  VornSingleton<GameLoader>::Awake();
  _betweenLevelsScene = std::string(vorn::VornGameSettingsSo::SplashScreenSceneName);
  vorn::VornGameSettings* settings = vorn::VornGameSettings::Instance();
  // With no settings asset the list stays empty, which LoadingLevel reports instead of loading.
  if (settings != nullptr && settings->vornGameSettingsSo) _scenes = settings->vornGameSettingsSo->gameScenes;
  _currentUserGameLevel = engine::Prefs::GetInt(_currentUserGameLevelSaveKey, 0);
  // The stored attempt is raised and written back at once, so a launch counts even if no level
  // finishes: a saved 3 becomes 4, and a first launch gives 1. The level index above is only read.
  _currentUserGameLevelAttempt = engine::Prefs::GetInt(_currentUserGameLevelAttemptSaveKey, 0) + 1;
  engine::Prefs::SetInt(_currentUserGameLevelAttemptSaveKey, _currentUserGameLevelAttempt);
  _currentUserLevelCount = engine::Prefs::GetInt(_currentUserLevelCountKey, 0) + 1;
  engine::Prefs::SetInt(_currentUserLevelCountKey, _currentUserLevelCount);
  _isNewLevel = false;
}

void GameLoader::Load(Callback callback) {
  if (vorn::VornGameCore::isEditorStart) {
    LoadInEditor(std::move(callback));
  } else {
    LoadingLevel(std::move(callback));
  }
}

// Runs as a chain of completions: between-levels scene in, old level out, new level in,
// between-levels scene out, then the callback. With no scene names the callback is not called.
void GameLoader::LoadingLevel(Callback callback) {
  if (_scenes.empty()) {
    // Nothing to load: say so where the player looks, and keep the splash up.
    ReportNoLevelScenes();
    return;
  }
  // The completions run later, when the loader may be gone, so each one that needs it asks this
  // reference again and stops on null.
  engine::Ref<GameLoader> self(this);
  vorn::VornSceneManager::LoadAdditively(
      _betweenLevelsScene,
      [self, callback](engine::Scene between) {
        GameLoader* loader = self.Get();
        if (loader == nullptr) return;
        engine::SceneManager::SetActiveScene(between);
        // Only the first open scene found in the level list is unloaded. The new level starts
        // loading from that unload's completion, so a restart does not load a scene name while its
        // old copy is still leaving. The return keeps the load below from starting a second time.
        for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) {
          const engine::Scene open = engine::SceneManager::GetSceneAt(i);
          if (!Contains(loader->_scenes, open.Name())) continue;
          vorn::VornSceneManager::Unload(open, [self, between, callback] {
            if (GameLoader* l = self.Get()) l->LoadLevelBehind(between, callback);
          });
          return;
        }
        // Reached when no level scene is open, as on a first start.
        loader->LoadLevelBehind(between, callback);
      },
      false);
}

void GameLoader::LoadLevelBehind(engine::Scene between, Callback callback) {
  // The count must not be zero, since it is the divisor below; LoadingLevel has already turned an
  // empty list away. With 3 scenes, a saved 7 gives index 1 and a saved -1 gives 2.
  const int count = static_cast<int>(_scenes.size());
  // A saved index edited below zero must still name a scene.
  const int index = ((_currentUserGameLevel % count) + count) % count;
  _currentLevelName = _scenes.at(static_cast<size_t>(index));
  vorn::VornSceneManager::LoadAdditively(
      _currentLevelName,
      [between, callback](engine::Scene level) {
        // The new level becomes active before the between-levels scene goes, and the callback
        // waits until that unload is done.
        engine::SceneManager::SetActiveScene(level);
        // The copy this run loaded, not whichever splash copy is newest.
        vorn::VornSceneManager::Unload(between, [callback] {
          // Restarts and next-level loads pass a null callback.
          if (callback) callback();
        });
      },
      false);
}

void GameLoader::RestartCurrentLevel() {
  // The increment comes before the write, so the member and the saved value stay equal.
  engine::Prefs::SetInt(_currentUserGameLevelAttemptSaveKey, ++_currentUserGameLevelAttempt);
  engine::Prefs::SetInt(_currentUserLevelCountKey, ++_currentUserLevelCount);
  LoadingLevel(nullptr);
}

void GameLoader::LoadNexLevel() {
  // Counting starts at 1 because the coming load is itself the first attempt.
  _currentUserGameLevelAttempt = 1;
  engine::Prefs::SetInt(_currentUserGameLevelAttemptSaveKey, _currentUserGameLevelAttempt);
  _isNewLevel = true;
  engine::Prefs::SetInt(_currentUserLevelCountKey, ++_currentUserLevelCount);
  LoadingLevel(nullptr);
}

void GameLoader::ChangeCurrentUserGameLevel() {
  // The index grows without wrapping; LoadLevelBehind maps it onto the scene list at load time.
  // Nothing is loaded here.
  engine::Prefs::SetInt(_currentUserGameLevelSaveKey, ++_currentUserGameLevel);
}

void GameLoader::LoadInEditor(Callback callback) {
  const std::string& active = vorn::VornGameCore::ActiveSceneNameInEditor;
  const auto& additional = vorn::VornGameCore::AdditionalScenesInEditor;
  std::string editorLevel;
  // The name stays empty when play began in a scene that is neither a level nor an additional one,
  // and FinishEditor then takes the normal level load.
  if (Contains(_scenes, active) || Contains(additional, active)) editorLevel = active;
  engine::Ref<GameLoader> self(this);
  vorn::VornSceneManager::LoadAdditively(
      active,
      [self, editorLevel, callback, additional](engine::Scene scene) {
        engine::SceneManager::SetActiveScene(scene);
        engine::SceneManager::SetActiveScene(
            engine::SceneManager::GetSceneByName(vorn::VornGameCore::ActiveSceneNameInEditor));
        // With no additional scenes no later completion would arrive, so the finish is called
        // directly.
        if (additional.empty()) {
          if (GameLoader* l = self.Get()) l->FinishEditor(editorLevel, callback);
          return;
        }
        // Continue once every additional scene has arrived.
        auto remaining = std::make_shared<size_t>(additional.size());
        // All completions share one counter, kept alive by their captured pointers. With 3 scenes
        // it goes 2, 1, 0, and whichever arrives last finishes, so arrival order does not matter.
        for (const std::string& name : additional) {
          vorn::VornSceneManager::LoadAdditively(
              name,
              [self, editorLevel, callback, remaining](engine::Scene) {
                if (--*remaining != 0) return;
                if (GameLoader* l = self.Get()) l->FinishEditor(editorLevel, callback);
              },
              false);
        }
      },
      true);
}

void GameLoader::FinishEditor(const std::string& editorLevel, Callback callback) {
  if (editorLevel.empty()) {
    LoadingLevel(std::move(callback));
    return;
  }
  // The level is already loaded on this path, so it is only made active, with no between-levels
  // scene.
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(editorLevel));
  if (callback) callback();
}

void GameLoader::ReportNoLevelScenes() {
  vorn::VornLog::LogError("GameLoader", kNoLevelScenes);
  // The log entry is written in any case; listeners are told only when the loader has a status
  // list.
  if (vorn::VornLoader::UpdateStateLoaderFuncList) {
    for (const auto& listener : vorn::VornLoader::StatusList(*vorn::VornLoader::UpdateStateLoaderFuncList))
      listener(std::string(kNoLevelScenes));
  }
}

}  // namespace game
