// VornHttpOpenButton. Main thread only.
#include "core/settings/VornHttpOpenButton.h"

#include "core/settings/VornGameSettingsCloud.h"
#include "engine/services/Services.h"

namespace vorn {

void VornHttpOpenButton::OnEnable() { button->onClick.AddListener(*this, &VornHttpOpenButton::OpenUrl); }

void VornHttpOpenButton::OnDisable() {
  if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(*this, &VornHttpOpenButton::OpenUrl);
}

void VornHttpOpenButton::OpenUrl() {
  VornGameSettingsCloud* cloud = VornGameSettingsCloud::Instance();
  if (cloud == nullptr) return;
  // The application refuses anything but web, store and mail addresses, so a remote value
  // can never start another program.
  (void)engine::Services::Application().OpenURL(cloud->GetUrl(type));
}

}  // namespace vorn
