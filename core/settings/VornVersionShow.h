// VornVersionShow: a UI text showing the running version, the player's A/B group, whether a
// newer version is published and whether this is a debug build ("v1.0.3-B update available
// debug"), rewritten after every remote-settings fetch. Depends on VornGameSettings,
// VornGameSettingsCloud, VornGameCore, engine/ui Text and engine/services. Main thread only.
#pragma once

#include <string>

#include "core/settings/VornConfigUpdatedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/services/RemoteConfig.h"
#include "engine/ui/Text.h"

namespace vorn {

class VornVersionShow : public engine::Behaviour {
 public:
  // Takes the own text, waits for the settings singleton, then listens to fetch completions
  // and writes the label once.
  void Awake() override;
  // Stops listening.
  void OnDestroy() override;

  // Rebuilds the label: "v" + version + "-" + A/B group + " " + ("update available" or "") +
  // " " + ("debug" or ""); the two blanks are always written.
  void UpdateUi();
  // Listener of the fetch completions; the origin does not matter.
  void ConfigUpdated(engine::ConfigOrigin origin);

 private:
  engine::Task<> SubscribeWhenReady();

  engine::Ref<engine::ui::Text> _text;
  VornConfigUpdatedEvent::Token _configToken = 0;
};

}  // namespace vorn
