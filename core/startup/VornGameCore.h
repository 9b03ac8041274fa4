// VornGameCore: boots the framework from the engine's start-up phases — the persistent core
// object, the singleton root, the first framework singletons, then the splash scene — and
// holds the core state that the loader and the wait-for-core behaviours poll.
// Depends on the singletons of core/foundation, the game settings and VornSceneManager.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "core/startup/CoreState.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Task.h"

namespace vorn {

class VornGameCore : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "[Vorn] GameCore";

  // Whether this is a debug build; set at subsystem registration (NDEBUG absent).
  inline static bool isDebugBuild = true;
  // Editor start-up facts; nothing in the player build sets them.
  inline static bool isEditorStart = false;
  inline static std::string ActiveSceneNameInEditor;
  inline static std::vector<std::string> AdditionalScenesInEditor;

  // The core state.
  [[nodiscard]] static CoreState State() { return _sState; }
  // The core component; an error line "VornGameCore Instance null" when there is none.
  [[nodiscard]] static VornGameCore* Instance();
  // LoadedWaitSystems -> LoadedAllSystems; any other state is left alone.
  static void SetLoadedAllSystems();
  // Completes once the state is LoadedAllSystems (tested at every per-frame update).
  [[nodiscard]] static engine::Task<> WaitLoadAll();

  // Registers the five phase hooks with the engine (call once per process, before boot).
  static void RegisterStartupHooks();
  // The phase hooks.
  static void SubsystemRegistration();
  static void AfterAssembliesLoaded();
  static void BeforeSplashScreen();
  static void BeforeSceneLoad();
  static void AfterSceneLoad();

  // Puts the static state back to its start-of-process values (tests).
  static void ResetForTests();

  void Awake() override;

 private:
  static void SetState(CoreState value);
  static void InitInstance();
  static void InitSystems();
  static void CoreLoaded(engine::Scene scene, engine::LoadSceneMode mode);
  static void Log(const std::string& message);

  inline static engine::Ref<VornGameCore> _sInstance;
  inline static CoreState _sState = CoreState::Unknown;
  inline static bool _coreLoadedSubscribed = false;
};

}  // namespace vorn
