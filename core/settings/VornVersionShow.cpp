// VornVersionShow. Main thread only.
#include "core/settings/VornVersionShow.h"

#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsCloud.h"
#include "core/startup/VornGameCore.h"
#include "engine/services/Services.h"

namespace vorn {

void VornVersionShow::Awake() {
  _text = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
  // The text reference is taken before this task starts, because the task ends in UpdateUi, which
  // writes through it.
  SubscribeWhenReady().BindTo(*this).Forget();
}

engine::Task<> VornVersionShow::SubscribeWhenReady() {
  co_await VornSingleton<VornGameSettings>::WaitInstance();
  // The listener captures the raw this pointer, so the token is kept for OnDestroy to remove it.
  _configToken =
      VornGameSettingsCloud::ConfigUpdated.Add([this](engine::ConfigOrigin origin) { ConfigUpdated(origin); });
  // Updates raised before the listener was added never reached it, so the label is written once
  // here.
  UpdateUi();
}

void VornVersionShow::OnDestroy() {
  VornGameSettingsCloud::ConfigUpdated.Remove(_configToken);
  _configToken = 0;
}

void VornVersionShow::ConfigUpdated(engine::ConfigOrigin /*origin*/) { UpdateUi(); }

void VornVersionShow::UpdateUi() {
  VornGameSettingsCloud* cloud = VornGameSettingsCloud::Instance();
  if (cloud == nullptr) return;  // shutting down: nothing left to show
  std::string text = "v";
  text += engine::Services::Application().Version();
  text += "-";
  text += cloud->GetString("vorn.ABGroup", "U");
  text += " ";
  // Without an update the blanks around this part meet: version 1.0.3 in group B gives "v1.0.3-B
  // debug" in a debug build.
  text += cloud->HasNewAppVersion() ? "update available" : "";
  text += " ";
  text += VornGameCore::isDebugBuild ? "debug" : "";
  _text->SetText(std::move(text));
}

}  // namespace vorn
