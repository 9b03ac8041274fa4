// VornGameCore: the start-up phase hooks, the core object and the core state.
// Depends on the foundation singletons, VornGameSettings, VornSceneManager, engine start-up
// hooks and scenes. Main thread only.
#include "core/startup/VornGameCore.h"

#include <fmt/format.h>

#include "core/foundation/VornCoroutineQueue.h"
#include "core/foundation/VornCoroutines.h"
#include "core/foundation/VornLog.h"
#include "core/foundation/VornMainThreadDispatcherPlayMode.h"
#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornStatics.h"
#include "core/foundation/VornUpdateLoop.h"
#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornSceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"

namespace vorn {

// Boots the framework through the engine's phases and records progress in one static core state.
// The before-scene-load hook creates the core object and subscribes to the scene-loaded event; the
// first scene to load then brings up the remaining singletons, moves the state to
// LoadedWaitSystems and requests the splash. The loader polls that state, does its own steps and
// calls back to raise it to LoadedAllSystems, which ends the wait of whoever awaits the full load.
VornGameCore* VornGameCore::Instance() {
  if (!_sInstance) engine::Log::Error("VornGameCore Instance null");
  return _sInstance.Get();
}

void VornGameCore::SetState(CoreState value) {
  // Stored before the log lines, so code that reads State() while they go out already sees the new
  // value.
  _sState = value;
  Log(std::string("State:").append(ToString(value)));
  engine::Log::Debug(fmt::format("core state: {}", ToString(value)));
}

void VornGameCore::SetLoadedAllSystems() {
  // A call that comes too early or a second time does nothing: from Starting the state stays
  // Starting, so waiters are not released before the core systems exist.
  if (_sState == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<> VornGameCore::WaitLoadAll() {
  co_await engine::WaitUntilAsync([] { return _sState == CoreState::LoadedAllSystems; });
}

void VornGameCore::RegisterStartupHooks() {
  using engine::StartupPhase;
  engine::StartupHooks::Register(StartupPhase::SubsystemRegistration, "VornGameCore.SubsystemRegistration",
                                 &VornGameCore::SubsystemRegistration);
  engine::StartupHooks::Register(StartupPhase::AfterAssembliesLoaded, "VornGameCore.AfterAssembliesLoaded",
                                 &VornGameCore::AfterAssembliesLoaded);
  engine::StartupHooks::Register(StartupPhase::BeforeSplashScreen, "VornGameCore.BeforeSplashScreen",
                                 &VornGameCore::BeforeSplashScreen);
  engine::StartupHooks::Register(StartupPhase::BeforeSceneLoad, "VornGameCore.BeforeSceneLoad",
                                 &VornGameCore::BeforeSceneLoad);
  engine::StartupHooks::Register(StartupPhase::AfterSceneLoad, "VornGameCore.AfterSceneLoad",
                                 &VornGameCore::AfterSceneLoad);
}

void VornGameCore::SubsystemRegistration() {
  static bool resetRegistered = false;
  // The flag is not cleared by ResetForTests, so running this hook again in the same process does
  // not add a second reset action.
  if (!resetRegistered) {
    resetRegistered = true;
    VornStatics::RegisterReset([] { ResetForTests(); });
  }
#ifdef NDEBUG
  isDebugBuild = false;
#else
  isDebugBuild = true;
#endif
  _sState = CoreState::Starting;
  VornSceneManager::Init();
}

void VornGameCore::AfterAssembliesLoaded() { Log("AfterAssembliesLoaded"); }
void VornGameCore::BeforeSplashScreen() { Log("BeforeSplashScreen"); }
void VornGameCore::AfterSceneLoad() { Log("AfterSceneLoad"); }

void VornGameCore::BeforeSceneLoad() {
  InitInstance();
  // The flag stays set after CoreLoaded has unsubscribed, so running this hook again does not
  // subscribe a second time until ResetForTests clears it.
  if (!_coreLoadedSubscribed) {
    _coreLoadedSubscribed = true;
    engine::SceneManager::SceneLoaded().Add(&VornGameCore::CoreLoaded);
  }
}

void VornGameCore::Awake() {
  // Neither saved with a scene nor unloaded as unused.
  gameObject().SetHideFlags(engine::HideFlags::DontSave);
}

void VornGameCore::InitInstance() {
  engine::GameObject& core = engine::GameObject::Create(kObjectName);
  _sInstance = &core.AddComponent<VornGameCore>();
  // The root has to be set up before the dispatcher is moved under it.
  VornRootForSingletons::Initialize();
  if (VornMainThreadDispatcherPlayMode* dispatcher = VornMainThreadDispatcherPlayMode::Instance())
    dispatcher->transform().SetParent(VornRootForSingletons::Instance(), true);
  VornUpdateLoop::InstantiateSingleton(true);
  engine::DontDestroyOnLoad(core);
}

void VornGameCore::InitSystems() {
  VornCoroutines::InstantiateSingleton(true);
  VornCoroutineQueue::InstantiateSingleton(true);
  VornGameSettings::InstantiateSingleton(true);
  // Comes last: the loader begins its work when it reads this state, and it needs the
  // VornGameSettings instance created above.
  SetState(CoreState::LoadedWaitSystems);
}

void VornGameCore::CoreLoaded(engine::Scene, engine::LoadSceneMode) {
  // Once per run: later scene loads (the splash among them) must not run it again.
  engine::SceneManager::SceneLoaded().Remove(&VornGameCore::CoreLoaded);
  // Runs before the splash is requested, so the loader in that scene finds the singletons in
  // place.
  InitSystems();
  const std::string splash(VornGameSettingsSo::SplashScreenSceneName);
  VornSceneManager::LoadAdditively(
      splash,
      [](engine::Scene scene) {
        Log(scene.Name() + "loaded");
        engine::SceneManager::SetActiveScene(scene);
      },
      false);
}

void VornGameCore::ResetForTests() {
  _sInstance = nullptr;
  _sState = CoreState::Unknown;
  _coreLoadedSubscribed = false;
  isDebugBuild = true;
  isEditorStart = false;
  ActiveSceneNameInEditor.clear();
  AdditionalScenesInEditor.clear();
}

void VornGameCore::Log(const std::string& message) { VornLog::Log("VornGameCore", message); }

}  // namespace vorn
