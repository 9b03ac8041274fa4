// VornLoader: the loader states and their work, the guarded action lists, the packet step,
// the hand-over to the game and the clean-up of the splash. Depends on the game core, the
// game settings, the UI manager, the packet loader, the scene manager, engine tasks, prefs,
// templates and the camera. Main thread, except the first hop of the hand-off.
#include "core/startup/VornLoader.h"

#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "core/foundation/VornLog.h"
#include "core/foundation/VornRootForSingletons.h"
#include "core/foundation/VornStatics.h"
#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/startup/VornGameCore.h"
#include "core/startup/VornPacketLoader.h"
#include "core/startup/VornSceneManager.h"
#include "core/ui/VornUiManager.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace vorn {
namespace {
// Drives start-up from the splash to the running game as a chain of states. Update waits for the
// core and the settings and then starts the chain once; from there each state's work ends by
// setting the next state, directly or from a continuation, so a step that never finishes holds up
// everything after it. Other subsystems take part through static lists, which are copied before
// they are walked. Near the end the core state is raised and control passes to the game's
// delegate, whose continuation removes the splash camera and unloads the splash scene.
constexpr const char* kLoadCounterKey = "Vorn_load_i";
constexpr int kMinimumSplashMs = 100;
}  // namespace

void VornLoader::ResetForTests() {
  AfterAnalyticsInitializeFuncList.clear();
  SystemsInitializeFuncListFirstPriority = ActionList{};
  SystemsInitializeFuncList = ActionList{};
  UpdateStateLoaderFuncList = StatusList{};
  SystemsInitializeFuncListLastPriority = ActionList{};
  SystemsInitializeFuncListInGameSystems.clear();
  GameStartActionAfterLoadCores = nullptr;
}

void VornLoader::Awake() {
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    VornStatics::RegisterReset([] { ResetForTests(); });
  }
  // Start of the splash time; LoaderContinuation measures the minimum display time from here.
  _timeStart = std::chrono::steady_clock::now();
  Log("Awake");
}

void VornLoader::Start() { Log("Start"); }

void VornLoader::Update() {
  if (VornGameCore::State() != CoreState::LoadedWaitSystems) return;
  VornGameSettings* settings = VornGameSettings::HasInstance() ? VornGameSettings::Instance() : nullptr;
  if (settings == nullptr || !settings->vornGameSettingsSo) {
    Log("wait settings");
    return;
  }
  // Update runs every frame, so both tests are needed: the flag covers the time of the thread
  // hops, the state everything after them.
  if (_state != VornLoaderState::Unknown || _handOffStarted) return;
  if (engine::Camera* camera = coreCamera.Get()) camera->SetBackgroundColor(settings->SplashScreenColor());
  // Set before the worker starts: until the worker's hop comes back the state still reads
  // Unknown, and a second hand-off would walk the states twice.
  _handOffStarted = true;
  HandOffFromWorker().BindTo(*this).Forget();
}

engine::Task<> VornLoader::HandOffFromWorker() {
  co_await engine::SwitchToThreadPool();
  // The state itself is written on the main thread, where every reader of it runs.
  co_await engine::SwitchToMainThread();
  SetState(VornLoaderState::LoadingSaveLoad);
}

void VornLoader::OnDestroy() {
  // A later loader in the same process therefore skips these lists and sends no status texts,
  // until ResetForTests puts empty lists back.
  SystemsInitializeFuncListFirstPriority.reset();
  SystemsInitializeFuncList.reset();
  UpdateStateLoaderFuncList.reset();
  SystemsInitializeFuncListLastPriority.reset();
}

void VornLoader::SetState(VornLoaderState value) {
  // ToString throws for a value outside the enumeration, so such a value is rejected here, before
  // it is stored or any work starts.
  Log(ToString(value));
  // The framework's own log is silent below errors; the engine's debug level shows the walk.
  engine::Log::Debug(fmt::format("start-up loader state: {}", ToString(value)));
  // Must be stored before RunState starts, because RunState takes no argument and picks its work
  // from _state.
  _state = value;
  RunState().BindTo(*this).Forget();
}

engine::Task<> VornLoader::RunState() {
  co_await engine::SwitchToMainThread();
  Log(std::string("VornLoaderState run: ").append(ToString(_state)));
  switch (_state) {
    case VornLoaderState::Unknown:
      break;
    case VornLoaderState::LoadingSaveLoad:
      SaveSelfTest();
      break;
    case VornLoaderState::LoadingAnalytics:
      co_await RunAfterAnalytics();
      break;
    case VornLoaderState::LoadingDebugUi:
      co_await RunDebugUi();
      break;
    case VornLoaderState::LoadingAdditionalSystems:
      co_await RunSystemLists();
      break;
    case VornLoaderState::LoadingExternalPackages:
      RunPackets();
      break;
    case VornLoaderState::LoadedCore:
      HandOver();
      break;
    case VornLoaderState::LoadedGame:
      // The delay is 100 / 1000.0f = 0.1 seconds; with an integer divisor it would be 0. It leaves
      // LoaderContinuation, which is bound to this object, time to unload the splash.
      engine::Destroy(gameObject(), kMinimumSplashMs / 1000.0f);
      break;
    default:
      throw std::out_of_range(
          fmt::format("value: {} is not a loader state; use a VornLoaderState member", static_cast<int>(_state)));
  }
}

// Raises a stored counter by one and reads it back to check that saving works. On a first run the
// default 0 gives 1; a stored 4 gives 5. A mismatch is only logged, and start-up goes on either
// way.
void VornLoader::SaveSelfTest() {
  const int written = engine::Prefs::GetInt(kLoadCounterKey, 0) + 1;
  Log(fmt::format("LoadingSaveLoad i:{}", written));
  engine::Prefs::SetInt(kLoadCounterKey, written);
  const int read = engine::Prefs::GetInt(kLoadCounterKey, 0);
  if (read == written) {
    Log(fmt::format("LoadingSaveLoad save load:{}", read));
  } else {
    LogError(fmt::format("LoadingSaveLoad save load error:{}!={}", written, read));
  }
  SetState(VornLoaderState::LoadingAnalytics);
}

engine::Task<> VornLoader::RunAfterAnalytics() {
  co_await engine::SwitchToMainThread();
  // A copy, as for the other lists: an action may register another while the walk runs.
  RunGuarded(ActionList(AfterAnalyticsInitializeFuncList));
  co_await engine::DelayFrame(1);
  SetState(VornLoaderState::LoadingDebugUi);
}

engine::Task<> VornLoader::RunDebugUi() {
  // The consoles wait until the splash is reported as loaded, tested every five frames. There is
  // no time limit, so the chain stays in this state until the flag turns true.
  auto splashUp = [] { return VornGameSettings::HasInstance() && VornGameSettings::Instance()->splashScreenLoaded(); };
  while (!splashUp()) co_await engine::DelayFrame(5);
  // Dereferenced without a test: Update does not start the chain until this settings object is
  // set.
  const auto& so = *VornGameSettings::Instance()->vornGameSettingsSo;
  const bool debugConsole = VornGameCore::isDebugBuild ? so.debugConsoleInDebug : so.debugConsoleInRelease;
  const bool fpsConsole = VornGameCore::isDebugBuild ? so.fpsConsoleInDebug : so.fpsConsoleInRelease;
  if (fpsConsole && so.fpsConsolePrefab.IsSet())
    engine::Instantiate(so.fpsConsolePrefab, VornRootForSingletons::Instance(), true);
  if (debugConsole && so.debugConsolePrefab.IsSet())
    engine::Instantiate(so.debugConsolePrefab, VornRootForSingletons::Instance(), true);
  SetState(VornLoaderState::LoadingAdditionalSystems);
}

engine::Task<> VornLoader::RunSystemLists() {
  // Copies: an action may append to a list, and a destroyed loader takes the lists away.
  if (SystemsInitializeFuncListFirstPriority) RunGuarded(ActionList(*SystemsInitializeFuncListFirstPriority));
  co_await engine::DelayFrame(1);
  if (SystemsInitializeFuncList) RunGuarded(ActionList(*SystemsInitializeFuncList));
  co_await engine::DelayFrame(1);
  if (SystemsInitializeFuncListLastPriority) RunGuarded(ActionList(*SystemsInitializeFuncListLastPriority));
  co_await engine::DelayFrame(1);
  // Not awaited, so the state moves on without waiting for these tasks. RunInGameAction takes its
  // action by value because the copied list ends with this loop, while a task may still be
  // suspended.
  for (const Action& action : ActionList(SystemsInitializeFuncListInGameSystems)) RunInGameAction(action).Forget();
  SetState(VornLoaderState::LoadingExternalPackages);
}

engine::Task<> VornLoader::RunInGameAction(Action action) {
  try {
    action();
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
  co_await engine::DelayFrame(1);
}

void VornLoader::RunGuarded(const ActionList& list) {
  for (const Action& action : list) {
    // The try block sits inside the loop, so an action that throws is logged and the ones after it
    // still run.
    try {
      action();
    } catch (...) {
      engine::Log::Exception(std::current_exception());
    }
  }
}

void VornLoader::RunPackets() {
  // Without a packet loader the step shows one status text and goes straight to the continuation.
  if (!packetLoader) {
    UpdateStateLoader("Загрузка...");
    PacketContinuation().BindTo(*this).Forget();
    return;
  }
  // The listeners hold this reference instead of a bare this, so an event that arrives after the
  // loader is destroyed does nothing.
  engine::Ref<VornLoader> self(this);
  _packetListener = packetLoader->allPacketLoaded.AddListener([self] {
    if (VornLoader* loader = self.Get()) loader->PacketContinuation().BindTo(*loader).Forget();
  });
  _progressListener = packetLoader->handleGlobalProgressState.AddListener([self](const std::string& text) {
    if (VornLoader* loader = self.Get()) loader->UpdateStateLoader(text);
  });
  // Started after both listeners are attached, so a completion reported during this very call is
  // not missed.
  packetLoader->Loader();
}

engine::Task<> VornLoader::PacketContinuation() {
  // Detached first, so that a repeated completion event cannot start a second continuation and
  // walk the remaining states twice.
  if (packetLoader) {
    packetLoader->allPacketLoaded.RemoveListener(_packetListener);
    packetLoader->handleGlobalProgressState.RemoveListener(_progressListener);
  }
  co_await engine::Delay(1);
  SetState(VornLoaderState::LoadedCore);
}

void VornLoader::HandOver() {
  // Windows are set up before the core state is raised, since raising it lets code waiting on
  // WaitLoadAll proceed.
  if (VornUiManager* ui = VornUiManager::Instance()) ui->InitWindows();
  VornGameCore::SetLoadedAllSystems();
  engine::Ref<VornLoader> self(this);
  Action continuation = [self] {
    if (VornLoader* loader = self.Get()) loader->LoaderContinuation().BindTo(*loader).Forget();
  };
  // With no delegate set, the loader continues at once; otherwise the splash stays up until the
  // delegate's owner calls the continuation.
  if (GameStartActionAfterLoadCores) {
    GameStartActionAfterLoadCores(continuation);
  } else {
    continuation();
  }
}

engine::Task<> VornLoader::LoaderContinuation() {
  if (engine::Camera* camera = coreCamera.Get()) engine::Destroy(camera->gameObject());
  co_await engine::DelayFrame(1);
  SetState(VornLoaderState::LoadedGame);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _timeStart).count();
  // Time still owed to the minimum: 30 ms elapsed leaves 70 to wait, while 250 ms gives -150 and
  // no wait.
  const auto remaining = kMinimumSplashMs - elapsed;
  if (remaining > 0) co_await engine::Delay(static_cast<int>(remaining));
  VornSceneManager::Unload(std::string(VornGameSettingsSo::SplashScreenSceneName), nullptr);
}

void VornLoader::UpdateStateLoader(const std::string& message) {
  if (!UpdateStateLoaderFuncList) return;
  // A copy: a listener may register another while the texts go out.
  for (const StatusAction& listener : StatusList(*UpdateStateLoaderFuncList)) listener(message);
}

void VornLoader::Log(std::string_view message) {
  if (VornGameCore::isDebugBuild) VornLog::Log("VornLoader", message);
}

void VornLoader::LogError(std::string_view message) { VornLog::LogError("[Vorn] loading error: ", message); }

}  // namespace vorn
