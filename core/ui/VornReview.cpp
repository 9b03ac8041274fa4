// VornReview: the review prompt's store and site links. Depends on VornUiManager and its
// settings, VornGameSettings(Cloud) and engine/services. Main thread only.
#include "core/ui/VornReview.h"

#include <fmt/format.h>

#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsCloud.h"
#include "core/settings/VornGameSettingsSo.h"
#include "core/ui/VornUiManager.h"
#include "core/ui/VornUiManagerSettings.h"
#include "engine/core/Resources.h"
#include "engine/services/Services.h"

namespace vorn {

// Turns a star rating into an address and hands it to the platform. ResultRating picks the branch,
// SiteUrl or OpenStore supplies the address, and both end in OpenWebsite, where an empty address
// stops quietly. The builders therefore report missing settings by returning an empty string
// instead of failing. No state is kept between calls.
void VornReview::ShowReview() {
  if (VornUiManager* manager = VornUiManager::Instance()) manager->InitWindowFindByName(std::string(kGroupName));
}

void VornReview::ResultRating(int rating) {
  if (rating >= 1 && rating <= 3)
    OpenWebsite(SiteUrl());
  else if (rating == 4 || rating == 5)
    OpenStore();
}

void VornReview::OpenStore() {
  engine::IApplication& app = engine::Services::Application();
  switch (app.Platform()) {
    case engine::RuntimePlatform::Android:
      OpenWebsite(fmt::format("{}{}", kAndroidStorePrefix, app.Identifier()));
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      OpenWebsite(IosReviewUrl(AppleID));
      break;
    default:
      break;
  }
}

void VornReview::OpenWebsite(std::string_view url) {
  if (url.empty()) return;
  static_cast<void>(engine::Services::Application().OpenURL(url));
}

std::string VornReview::SiteUrl() {
  std::shared_ptr<VornGameSettingsSo> settings;
  // The live singleton's settings win; the resource is loaded only when there is no instance or it
  // holds no settings, so the link also works before the singleton exists.
  if (VornGameSettings::HasInstance()) settings = VornGameSettings::Instance()->vornGameSettingsSo;
  if (!settings) settings = engine::Resources::Load<VornGameSettingsSo>(std::string(VornGameSettings::kResourceName));
  if (!settings) return {};
  auto [key, local] = settings->GetUrl(VornGameSettingsSo::UrlType::Site);
  if (VornGameSettingsCloud::HasInstance()) return VornGameSettingsCloud::Instance()->GetString(key, local);
  return local;
}

std::string VornReview::IosReviewUrl(std::string_view appleId) {
  std::shared_ptr<VornUiManagerSettings> settings;
  if (VornUiManager::HasInstance()) settings = VornUiManager::Instance()->settings;
  if (!settings) settings = engine::Resources::Load<VornUiManagerSettings>(std::string(VornUiManager::kResourceName));
  if (!settings) return {};
  constexpr std::string_view kIdMark = "{0}";
  std::string url = settings->iosWriteReviewUrl;
  // An address without the mark is complete as it stands, so it is returned even when appleId is
  // empty.
  if (url.find(kIdMark) == std::string::npos) return url;
  // An address that needs the id is no address without one.
  if (appleId.empty()) return {};
  // The search resumes after the inserted id, so inserted text is never scanned again. With id
  // "42", "a{0}b{0}" is replaced at 1, searched again from 3, and ends as "a42b42".
  for (size_t at = url.find(kIdMark); at != std::string::npos; at = url.find(kIdMark, at + appleId.size()))
    url.replace(at, kIdMark.size(), appleId);
  return url;
}

}  // namespace vorn
