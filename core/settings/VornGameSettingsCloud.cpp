// VornGameSettingsCloud: the start-up wait, the guarded first fetch, the completion handler
// with its refetch chain, and the readings of the configuration.
// Depends on engine/services, VornLoader's lists, VornVersionCheck, VornLog. Main thread only.
#include "core/settings/VornGameSettingsCloud.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/foundation/VornLog.h"
#include "core/foundation/VornStatics.h"
#include "core/settings/VornVersionCheck.h"
#include "core/startup/VornLoader.h"
#include "engine/services/Services.h"

namespace vorn {
namespace {

// Once sign-in is done, RunStartup subscribes OnFetchCompleted and sends the first guarded
// request. From then on the cycle feeds itself: a completion opens the guard, raises ConfigUpdated
// and starts Refetch, whose own completion returns to the same handler. The typed getters read the
// service directly, whereas GetUrl, HasNewAppVersion and IsUdpAndroid also need the settings asset
// and throw without it. Awake has to run before those, as it takes the settings singleton.
const bool kResetRegistered = [] {
  VornStatics::RegisterReset([] { VornGameSettingsCloud::ConfigUpdated.Clear(); });
  return true;
}();

// Every fetch passes fresh, empty user and app attributes.
engine::Task<> RequestFetch() {
  co_await engine::Services::RemoteConfig().FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object());
}

}  // namespace

std::string VornGameSettingsCloud::GetString(std::string_view key, std::string_view defaultValue) const {
  return engine::Services::RemoteConfig().GetString(key, defaultValue);
}
bool VornGameSettingsCloud::GetBool(std::string_view key, bool defaultValue) const {
  return engine::Services::RemoteConfig().GetBool(key, defaultValue);
}
float VornGameSettingsCloud::GetFloat(std::string_view key, float defaultValue) const {
  return engine::Services::RemoteConfig().GetFloat(key, defaultValue);
}
int32_t VornGameSettingsCloud::GetInt(std::string_view key, int32_t defaultValue) const {
  return engine::Services::RemoteConfig().GetInt(key, defaultValue);
}
int64_t VornGameSettingsCloud::GetLong(std::string_view key, int64_t defaultValue) const {
  return engine::Services::RemoteConfig().GetLong(key, defaultValue);
}
bool VornGameSettingsCloud::HasKey(std::string_view key) const { return engine::Services::RemoteConfig().HasKey(key); }
std::vector<std::string> VornGameSettingsCloud::GetKeys() const { return engine::Services::RemoteConfig().GetKeys(); }
std::string VornGameSettingsCloud::GetJson(std::string_view key, std::string_view defaultValue) const {
  return engine::Services::RemoteConfig().GetJson(key, defaultValue);
}

std::string VornGameSettingsCloud::AbGroup() const { return GetString("vorn.ABGroup", "U"); }

std::string VornGameSettingsCloud::GetUrl(VornGameSettingsSo::UrlType type) const {
  const auto [remoteKey, localAddress] = Settings().GetUrl(type);
  return GetString(remoteKey, localAddress);
}

bool VornGameSettingsCloud::HasNewAppVersion() const {
  using engine::RuntimePlatform;
  const VornGameSettingsSo& settings = Settings();
  // A game prefix "abc" gives the key "abc.vorn.version.ios"; an empty one adds no leading dot.
  const std::string prefix = settings.gameprefix.empty() ? std::string() : settings.gameprefix + ".";
  std::string_view key;
  switch (engine::Services::Application().Platform()) {
    case RuntimePlatform::IPhonePlayer:
      key = "vorn.version.ios";
      break;
    case RuntimePlatform::Android:
      if (settings.isUDPAndroid) return false;
      key = "vorn.version.android";
      break;
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::LinuxEditor:
      // The editors share the Android key, but the isUDPAndroid exit above does not apply to them.
      key = "vorn.version.android";
      break;
    default:
      return false;
  }
  const std::string running = VornGameSettings::AppVersion();
  // The running version doubles as the default, so an absent key compares the version with itself
  // and, the test being strict, reports nothing new.
  const std::string published = GetString(prefix + std::string(key), running);
  return VornVersionCheck::GreaterThan(published, running);
}

bool VornGameSettingsCloud::IsUdpAndroid() const { return Settings().isUDPAndroid; }

const VornGameSettingsSo& VornGameSettingsCloud::Settings() const {
  // The settings singleton may have been created lazily after this one took it, before its
  // own start loaded the asset: read it again rather than keep a null for the whole run.
  if (!_vornGameSettingsSo && _vornGameSettings) _vornGameSettingsSo = _vornGameSettings->vornGameSettingsSo;
  if (!_vornGameSettingsSo) {
    throw std::logic_error(
        "the remote settings need the settings asset \"VornGameSettings\", which is not loaded; add "
        "assets/resources/VornGameSettings.json");
  }
  // The reference stays valid while this object lives, because the cached shared pointer keeps the
  // asset and is not replaced once set.
  return *_vornGameSettingsSo;
}

void VornGameSettingsCloud::Awake() {
  VornSingleton<VornGameSettingsCloud>::Awake();
  static_cast<void>(kResetRegistered);
  _vornGameSettings = VornGameSettings::Instance();
  if (_vornGameSettings) _vornGameSettingsSo = _vornGameSettings->vornGameSettingsSo;
  RunStartup().BindTo(*this).Forget();
}

engine::Task<> VornGameSettingsCloud::RunStartup() {
  co_await engine::SwitchToMainThread();
  while (!VornGameSettings::ServicesInitializedAndAuthorized()) co_await engine::Delay(kSignInPollMs);
  while (true) {
    try {
      co_await engine::DelayFrame(kFirstFetchFrames);
      // Subscribing comes before the request so that even a quick completion finds the handler;
      // without it the refetch chain would never start.
      engine::Services::RemoteConfig().FetchCompleted.Add(*this, &VornGameSettingsCloud::OnFetchCompleted);
      co_await GuardedFetch();
      // Also reached when FetchConfigs had already shut the guard: GuardedFetch then returns at
      // once, and the completion of that earlier request starts the chain.
      co_return;
    } catch (const engine::OperationCanceledError&) {
      // Cancellation must not fall into the general handler below, which would log it and retry.
      throw;
    } catch (...) {
      // The next attempt subscribes again; a handler left in place would then be registered twice
      // and start two refetch chains per completion.
      engine::Services::RemoteConfig().FetchCompleted.Remove(*this, &VornGameSettingsCloud::OnFetchCompleted);
      VornLog::LogException(std::current_exception());
    }
    co_await engine::Delay(kRetryDelayMs);
  }
}

void VornGameSettingsCloud::FetchConfigs() { GuardedFetch().Forget(); }

engine::Task<> VornGameSettingsCloud::GuardedFetch() {
  if (_fetchConfigsStarted) co_return;
  _fetchConfigsStarted = true;
  // This object may be destroyed while the request is awaited, so the failure path tests a handle
  // before it touches the member.
  engine::Ref<VornGameSettingsCloud> self(this);
  try {
    co_await RequestFetch();
  } catch (const engine::OperationCanceledError&) {
    throw;
  } catch (...) {
    // A failed request would otherwise hold the guard shut for the rest of the run, since no
    // completion is coming to clear it.
    if (self) self->_fetchConfigsStarted = false;
    // Rethrowing lets RunStartup see the failure and retry after 15 s.
    throw;
  }
}

void VornGameSettingsCloud::OnFetchCompleted(const engine::ConfigResponse& configResponse) {
  // Completions of unguarded requests, such as those from Refetch, open the guard too.
  _fetchConfigsStarted = false;
  // Only the origin is passed on, by value, since the response reference need not outlive this
  // call while the coroutine is suspended.
  HandleCompletion(configResponse.origin).Forget();
}

engine::Task<> VornGameSettingsCloud::HandleCompletion(engine::ConfigOrigin origin) {
  co_await engine::SwitchToMainThread();
  // Listeners are guarded one by one, so a throwing listener cannot end the refetch chain.
  ConfigUpdated.Invoke(origin);
  Refetch().Forget();
}

// Sends its request past the guard. It ends after one success, because the completion handler
// starts the next round; looping here as well would multiply the requests. After a failure it
// waits 15 s rather than another 40 s.
engine::Task<> VornGameSettingsCloud::Refetch() {
  co_await engine::Delay(kRefetchDelayMs);
  while (true) {
    try {
      co_await RequestFetch();
      co_return;
    } catch (const engine::OperationCanceledError&) {
      throw;
    } catch (...) {
      VornLog::LogException(std::current_exception());
    }
    co_await engine::Delay(kRetryDelayMs);
  }
}

void VornGameSettingsCloud::SubsystemRegistration() {
  // Nothing is created at this point: the action is built on the first call, and the singleton
  // appears only when the action in the list is run.
  static const VornLoader::Action action = [] { InstantiateSingleton(true); };
  if (VornLoader::SystemsInitializeFuncListFirstPriority)
    VornLoader::SystemsInitializeFuncListFirstPriority->push_back(action);
}

}  // namespace vorn
