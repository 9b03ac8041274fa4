// GameKitSoundManager: its start-up registration and creation. Depends on VornSingleton,
// VornLoader and engine/core Log. Main thread only.
#include "core/sound/GameKitSoundManager.h"

#include "engine/core/Log.h"

namespace vorn {

const VornLoader::Action& GameKitSoundManager::Action() {
  static const VornLoader::Action action = [] {
    InstantiateSingleton(true);
    engine::Log::Info("GameKitSoundManager: created under the singleton root");
  };
  return action;
}

void GameKitSoundManager::SubsystemRegistration() {
  if (VornLoader::SystemsInitializeFuncListFirstPriority)
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back(Action());
}

}  // namespace vorn
