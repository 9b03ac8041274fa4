// VornGameSettingsSo: the link pairs of the settings asset. Depends on the asset's fields only.
// Main thread only.
#include "core/settings/VornGameSettingsSo.h"

namespace vorn {

std::pair<std::string, std::string> VornGameSettingsSo::GetUrl(UrlType urlType) const {
  switch (urlType) {
    case UrlType::UpdateAndroid:
      return {urlRemoteKeyUpdateAndroid, urlUpdateAndroid};
    case UrlType::UpdateIos:
      return {urlRemoteKeyUpdateIos, urlUpdateIos};
    case UrlType::Merch:
      return {urlRemoteKeyMerch, urlMerch};
    case UrlType::YouTube:
      return {urlRemoteKeyYoutube, urlYoutube};
    case UrlType::Discord:
      return {urlRemoteKeyDiscord, urlDiscord};
    case UrlType::TicTok:
      return {urlRemoteKeyTikTok, urlTikTok};
    case UrlType::Instagram:
      return {urlRemoteKeyInstagram, urlInstagram};
    case UrlType::Site:
      break;
  }
  // A value outside the enumeration falls back to the site, as the designers expect.
  return {urlRemoteKeySite, urlSite};
}

}  // namespace vorn
