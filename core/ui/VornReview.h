// VornReview: the store review prompt's operations — open the "Review" window group, and act
// on a rating: four or five stars open the game's store page, one to three the framework's
// site link ("vorn.url.site", else its local default). Depends on the UI manager, the game
// settings and remote settings, and engine/services Application. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

class VornReview {
 public:
  // Kept for designers; no step reads it.
  static constexpr std::string_view URLMerch = "";
  // Kept for designers: the site link now comes from the game settings (see SiteUrl).
  static constexpr std::string_view URLWebsite = "";
  // The application's id in the iOS store; empty opens no iOS review page.
  static constexpr std::string_view AppleID = "";
  // The window group of the prompt.
  static constexpr std::string_view kGroupName = "Review";
  // The store page prefix on Android (followed by the application identifier).
  static constexpr std::string_view kAndroidStorePrefix = "market://details?id=";

  // Opens the "Review" group of the UI manager.
  static void ShowReview();
  // 1..3: the site link; 4 or 5: the store page; any other value: nothing.
  static void ResultRating(int rating);
  // The store page of the running platform (Android, iPhone); nothing elsewhere.
  static void OpenStore();
  // Asks the platform to open the address; an empty address opens nothing.
  static void OpenWebsite(std::string_view url);
  // The framework's site link: the remote value of the settings' site key when remote
  // settings run, else the settings' local address; empty without game settings.
  [[nodiscard]] static std::string SiteUrl();
  // The iOS write-review address for an application id: the UI settings' iosWriteReviewUrl
  // with the id in place of "{0}"; empty without settings, or when the address needs an id
  // and none is given.
  [[nodiscard]] static std::string IosReviewUrl(std::string_view appleId);
};

}  // namespace vorn
