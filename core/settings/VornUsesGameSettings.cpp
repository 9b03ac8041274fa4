// VornUsesGameSettings: registration, loading and applying the user options.
// Depends on VornLoader, engine/core Resources and Log. Main thread only.
#include "core/settings/VornUsesGameSettings.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "core/startup/VornLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace vorn {

void VornUsesGameSettings::SubsystemRegistration() {
  static const VornLoader::Action action = [] {
    InstantiateSingleton(true);
    engine::Log::Info("Init user settings");
  };
  if (VornLoader::SystemsInitializeFuncListFirstPriority)
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back(action);
}

void VornUsesGameSettings::Start() {
  VornSingleton<VornUsesGameSettings>::Start();
  gameSettingsSo = engine::Resources::Load<VornUserGameSettingsSo>(std::string(VornUserGameSettingsSo::kResourceName));
  if (!gameSettingsSo) {
    engine::Log::Info("VornUsesGameSettings:VornUserSettings Not Loaded == null");
    return;
  }
  InitSetup();
}

void VornUsesGameSettings::InitSetup() {
  if (!gameSettingsSo) return;
  for (auto& setup : gameSettingsSo->setups) setup.InitSetup();
}

size_t VornUsesGameSettings::SetupCount() const { return gameSettingsSo ? gameSettingsSo->setups.size() : 0; }

std::shared_ptr<VornUserGameSetup> VornUsesGameSettings::Setup(size_t index) const {
  if (index >= SetupCount())
    throw std::out_of_range(fmt::format("index: user setting {} does not exist (there are {})", index, SetupCount()));
  // The aliasing handle keeps the whole asset alive while a menu row shows the option.
  return std::shared_ptr<VornUserGameSetup>(gameSettingsSo, &gameSettingsSo->setups[index]);
}

}  // namespace vorn
