// VornGameSettingsSo: the framework's local settings asset ("VornGameSettings"): splash
// scene and colour, level scenes, console switches, link addresses with the remote keys that
// may override them, and the prefix of the version keys. Depends on engine/core Resources and
// engine/math Color. Main thread only (an asset shared by every reader).
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/MathJson.h"

namespace vorn {

class VornGameSettingsSo : public engine::Asset<VornGameSettingsSo> {
 public:
  // The kinds of link the settings know; each has a local address and a remote key.
  enum class UrlType {
    Site = 0,
    UpdateAndroid = 1,
    UpdateIos = 2,
    Merch = 3,
    YouTube = 4,
    Discord = 5,
    TicTok = 6,
    Instagram = 7
  };

  // The maker's web site: the first value of every link address.
  static constexpr std::string_view kSiteAddress = "https://example.org";
  // The splash scene, also the scene between levels.
  static constexpr std::string_view SplashScreenSceneName = "[Vorn]SplashScreen";

  // Names of the level scenes.
  std::vector<std::string> gameScenes;
  // Background colour of the splash camera.
  engine::Color splashScreenColor{0, 0, 0, 0};
  // Editor data that no code reads.
  bool adEnabled = false;
  bool isPlaymodeNoCore = false;
  // On Android, when set, no newer version is ever reported.
  bool isUDPAndroid = false;
  // Console switches per build kind, with their templates.
  bool debugConsoleInRelease = false;
  bool debugConsoleInDebug = true;
  engine::TemplateRef debugConsolePrefab;
  bool fpsConsoleInRelease = false;
  bool fpsConsoleInDebug = true;
  engine::TemplateRef fpsConsolePrefab;
  // Editor data that no code reads.
  bool vornAnalyticsEnabled = false;
  engine::TemplateRef vornAnalyticsPrefab;
  // Link addresses (local defaults) and the remote keys that may override them.
  std::string urlSite{kSiteAddress};
  std::string urlRemoteKeySite = "vorn.url.site";
  std::string urlUpdateAndroid{kSiteAddress};
  std::string urlRemoteKeyUpdateAndroid = "vorn.version.android.updateurl";
  std::string urlUpdateIos{kSiteAddress};
  std::string urlRemoteKeyUpdateIos = "vorn.version.ios.updateurl";
  std::string urlMerch{kSiteAddress};
  std::string urlRemoteKeyMerch = "vorn.url.merch";
  std::string urlYoutube{kSiteAddress};
  std::string urlRemoteKeyYoutube = "vorn.url.youtube";
  std::string urlDiscord{kSiteAddress};
  std::string urlRemoteKeyDiscord = "vorn.url.discord";
  std::string urlTikTok{kSiteAddress};
  std::string urlRemoteKeyTikTok = "vorn.url.tiktok";
  std::string urlInstagram{kSiteAddress};
  std::string urlRemoteKeyInstagram = "vorn.url.instagram";
  // Prefix of the version keys; empty for none.
  std::string gameprefix;

  // (remote key, local address) of the link type; Site, and any value outside the
  // enumeration, gives the Site pair.
  [[nodiscard]] std::pair<std::string, std::string> GetUrl(UrlType urlType) const;
};

}  // namespace vorn

template <>
struct engine::Fields<vorn::VornGameSettingsSo> {
  using S = vorn::VornGameSettingsSo;
  static constexpr std::string_view Name = "VornGameSettingsSo";
  static constexpr auto List = std::make_tuple(
      engine::Field("gameScenes", &S::gameScenes), engine::Field("splashScreenColor", &S::splashScreenColor),
      engine::Field("adEnabled", &S::adEnabled), engine::Field("isPlaymodeNoCore", &S::isPlaymodeNoCore),
      engine::Field("isUDPAndroid", &S::isUDPAndroid),
      engine::Field("debugConsoleInRelease", &S::debugConsoleInRelease),
      engine::Field("debugConsoleInDebug", &S::debugConsoleInDebug),
      engine::Field("debugConsolePrefab", &S::debugConsolePrefab),
      engine::Field("fpsConsoleInRelease", &S::fpsConsoleInRelease),
      engine::Field("fpsConsoleInDebug", &S::fpsConsoleInDebug),
      engine::Field("fpsConsolePrefab", &S::fpsConsolePrefab),
      engine::Field("vornAnalyticsEnabled", &S::vornAnalyticsEnabled),
      engine::Field("vornAnalyticsPrefab", &S::vornAnalyticsPrefab), engine::Field("urlSite", &S::urlSite),
      engine::Field("urlRemoteKeySite", &S::urlRemoteKeySite), engine::Field("urlUpdateAndroid", &S::urlUpdateAndroid),
      engine::Field("urlRemoteKeyUpdateAndroid", &S::urlRemoteKeyUpdateAndroid),
      engine::Field("urlUpdateIos", &S::urlUpdateIos),
      engine::Field("urlRemoteKeyUpdateIos", &S::urlRemoteKeyUpdateIos), engine::Field("urlMerch", &S::urlMerch),
      engine::Field("urlRemoteKeyMerch", &S::urlRemoteKeyMerch), engine::Field("urlYoutube", &S::urlYoutube),
      engine::Field("urlRemoteKeyYoutube", &S::urlRemoteKeyYoutube), engine::Field("urlDiscord", &S::urlDiscord),
      engine::Field("urlRemoteKeyDiscord", &S::urlRemoteKeyDiscord), engine::Field("urlTikTok", &S::urlTikTok),
      engine::Field("urlRemoteKeyTikTok", &S::urlRemoteKeyTikTok), engine::Field("urlInstagram", &S::urlInstagram),
      engine::Field("urlRemoteKeyInstagram", &S::urlRemoteKeyInstagram), engine::Field("gameprefix", &S::gameprefix));
};
