// VornLoader: the splash scene's start-up driver. It walks the loader states behind the
// splash screen and runs the static action lists through which other subsystems join
// start-up. Depends on the game core, the game settings, the packet loader, the UI manager
// and the scene manager. Main thread only, except the first hand-off out of Unknown, which
// runs on a worker.
//
// Registration contract (all static, main thread, before the first scene loads):
//   - append one cached action to a list, e.g.
//       if (VornLoader::SystemsInitializeFuncListFirstPriority)
//         VornLoader::SystemsInitializeFuncListFirstPriority->push_back(action);
//     The four lists that are optional become empty (nullopt) when a loader is destroyed;
//     test them before appending.
//   - or set GameStartActionAfterLoadCores; the loader calls it once with a continuation,
//     which the taker calls exactly once when it has taken over.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/startup/VornLoaderState.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class Camera;
}

namespace vorn {

class VornPacketLoader;

class VornLoader : public engine::Behaviour {
 public:
  using Action = std::function<void()>;
  using ActionList = std::vector<Action>;
  using StatusAction = std::function<void(const std::string&)>;
  using StatusList = std::vector<StatusAction>;

  // Run in LoadingAnalytics. Kept when a loader is destroyed.
  inline static ActionList AfterAnalyticsInitializeFuncList;
  // Run first in LoadingAdditionalSystems. Gone (nullopt) once a loader is destroyed.
  inline static std::optional<ActionList> SystemsInitializeFuncListFirstPriority = ActionList{};
  // Run second, one frame later. Gone once a loader is destroyed.
  inline static std::optional<ActionList> SystemsInitializeFuncList = ActionList{};
  // Receive every status text of the loader. Gone once a loader is destroyed.
  inline static std::optional<StatusList> UpdateStateLoaderFuncList = StatusList{};
  // Run third, one frame after the second. Gone once a loader is destroyed.
  inline static std::optional<ActionList> SystemsInitializeFuncListLastPriority = ActionList{};
  // Each started on its own, one frame after the third list. Kept when a loader is destroyed.
  inline static ActionList SystemsInitializeFuncListInGameSystems;
  // Takes over after start-up; called once in LoadedCore with the loader's continuation.
  inline static std::function<void(Action)> GameStartActionAfterLoadCores;

  // Puts the lists and the delegate back to their start-of-process state (tests).
  static void ResetForTests();

  // Designer wiring: the packet loader asset (may be unset) and the splash camera.
  std::shared_ptr<VornPacketLoader> packetLoader;
  engine::Ref<engine::Camera> coreCamera;

  // The current loader state.
  [[nodiscard]] VornLoaderState State() const { return _state; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Stores the state and starts its work (see the state table in the .cpp).
  void SetState(VornLoaderState value);
  engine::Task<> RunState();
  engine::Task<> RunAfterAnalytics();
  engine::Task<> RunDebugUi();
  engine::Task<> RunSystemLists();
  engine::Task<> RunInGameAction(Action action);
  void RunPackets();
  engine::Task<> PacketContinuation();
  engine::Task<> LoaderContinuation();
  engine::Task<> HandOffFromWorker();
  void SaveSelfTest();
  void HandOver();
  void UpdateStateLoader(const std::string& message);
  static void RunGuarded(const ActionList& list);
  static void Log(std::string_view message);
  static void LogError(std::string_view message);

  VornLoaderState _state = VornLoaderState::Unknown;
  std::chrono::steady_clock::time_point _timeStart;
  bool _handOffStarted = false;  // the worker hand-off starts once per run
  engine::ListenerToken _packetListener;
  engine::ListenerToken _progressListener;
};

}  // namespace vorn
