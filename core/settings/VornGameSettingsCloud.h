// VornGameSettingsCloud: the framework's client of the remote configuration service. Once the
// game services are signed in it fetches the configuration, then again 40 s after every
// completed fetch (whoever asked for it), raises ConfigUpdated on each completion, and reads
// typed values with local defaults: the A/B group, link addresses, the newest app version.
// Depends on VornSingleton, VornGameSettings, VornVersionCheck, engine/services. Main thread
// only, except ConfigUpdated's Add/Remove (any thread).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/VornSingleton.h"
#include "core/settings/VornConfigUpdatedEvent.h"
#include "core/settings/VornGameSettings.h"
#include "core/settings/VornGameSettingsSo.h"
#include "engine/core/Task.h"
#include "engine/services/RemoteConfig.h"

namespace vorn {

class VornGameSettingsCloud : public VornSingleton<VornGameSettingsCloud> {
 public:
  static constexpr std::string_view FullName = "Vorn.Framework.VornGameSettingsCloud";
  // Poll of the sign-in flag, frames before the first fetch, retry wait and refetch period.
  static constexpr int kSignInPollMs = 1000;
  static constexpr int kFirstFetchFrames = 5;
  static constexpr int kRetryDelayMs = 15000;
  static constexpr int kRefetchDelayMs = 40000;

  // Raised after every fetch completion with its origin; each listener runs guarded.
  inline static VornConfigUpdatedEvent ConfigUpdated;

  // Typed reads of the configuration now in force; the default while the key is absent or of
  // another type.
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const;
  [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  [[nodiscard]] int64_t GetLong(std::string_view key, int64_t defaultValue) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  [[nodiscard]] std::vector<std::string> GetKeys() const;
  [[nodiscard]] std::string GetJson(std::string_view key, std::string_view defaultValue) const;

  // GetString("vorn.ABGroup", "U").
  [[nodiscard]] std::string AbGroup() const;
  // The link address of the type: the remote value under the asset's key, else its local one.
  [[nodiscard]] std::string GetUrl(VornGameSettingsSo::UrlType type) const;
  // True when the published version for this platform is strictly newer than the running one
  // (always false on a platform without a store, and on Android with isUDPAndroid set).
  [[nodiscard]] bool HasNewAppVersion() const;
  // The asset's isUDPAndroid.
  [[nodiscard]] bool IsUdpAndroid() const;

  // The guarded fetch request: does nothing while an earlier guarded request awaits its
  // completion. A request that fails clears the guard; the failure goes to the exception log.
  void FetchConfigs();
  // Handler of the service's fetch-completed notification (every completion, every client).
  void OnFetchCompleted(const engine::ConfigResponse& configResponse);
  // True from a guarded request until the next completion.
  [[nodiscard]] bool FetchConfigsStarted() const { return _fetchConfigsStarted; }

  // Start-up hook (subsystem registration): appends the one cached action that creates the
  // singleton under the root to the loader's first-priority list, when that list exists.
  static void SubsystemRegistration();

 protected:
  // Takes the settings and starts the wait for sign-in and the first fetch.
  void Awake() override;

 private:
  // The settings asset; a logic error when it is missing.
  [[nodiscard]] const VornGameSettingsSo& Settings() const;
  engine::Task<> RunStartup();
  // The guarded request, awaited by the start-up so that its failure is retried.
  engine::Task<> GuardedFetch();
  static engine::Task<> HandleCompletion(engine::ConfigOrigin origin);
  static engine::Task<> Refetch();

  bool _fetchConfigsStarted = false;
  engine::Ref<VornGameSettings> _vornGameSettings;
  mutable std::shared_ptr<VornGameSettingsSo> _vornGameSettingsSo;
};

}  // namespace vorn
