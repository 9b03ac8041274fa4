// Services: the registry of service implementations, with local defaults built from the
// current world's options. Main thread only.
#include "engine/services/Services.h"

#include <filesystem>

#include "engine/core/World.h"

namespace engine {
namespace {

// Keeps one owned slot per service in the current world and fills it either ahead of time or on
// demand. InstallLocal fills every slot from the app's options, a setter overwrites one, and a
// getter builds a local implementation only when its slot is empty. Each call finds the world
// again through Current(), so a change of current world changes the set in use. Getters return
// references into the slots, valid only until that slot is replaced.
std::filesystem::path DataFile(const char* name) {
  const std::string& dataDir = World::Current().Options().dataDir;
  // An empty dataDir yields an empty path, since joining would leave a bare file name relative to
  // the working directory. With dataDir "/tmp/g", "analytics.jsonl" becomes
  // "/tmp/g/analytics.jsonl".
  return dataDir.empty() ? std::filesystem::path() : std::filesystem::path(dataDir) / name;
}

RemoteConfigOptions DefaultRemoteConfig(const std::string& source) {
  RemoteConfigOptions options;
  const std::string& assetsDir = World::Current().Options().assetsDir;
  // An explicit source wins over the assets folder; with neither, the source stays empty.
  options.source = !source.empty()     ? source
                   : assetsDir.empty() ? std::string()
                                       : (std::filesystem::path(assetsDir) / "remote-config.json").string();
  options.cacheFile = DataFile("remote-config-cache.json");
  return options;
}

}  // namespace

Services::Services() = default;
Services::~Services() = default;

Services& Services::Current() { return World::Current().System<Services>(); }

void Services::InstallLocal(const LocalServicesOptions& options) {
  Services& s = Current();
  s._application = std::make_unique<LocalApplication>(options.application);
  s._haptics = std::make_unique<DesktopHaptics>();
  s._analytics = std::make_unique<LocalAnalytics>(DataFile("analytics.jsonl"));
  s._gameServices = std::make_unique<LocalGameServices>();
  // Held by its concrete type until CheckSource has run, because the slot only keeps an
  // IRemoteConfig pointer.
  auto remoteConfig = std::make_unique<LocalRemoteConfig>(DefaultRemoteConfig(options.remoteConfigSource));
  remoteConfig->CheckSource();
  s._remoteConfig = std::move(remoteConfig);
  s._ads = std::make_unique<DemoAdNetwork>(DemoAdOptions{.windowed = options.windowed});
  s._crypto = std::make_unique<OpenSslCrypto>();
}

IApplication& Services::Application() {
  Services& s = Current();
  if (!s._application) s._application = std::make_unique<LocalApplication>();
  return *s._application;
}
IHaptics& Services::Haptics() {
  Services& s = Current();
  if (!s._haptics) s._haptics = std::make_unique<DesktopHaptics>();
  return *s._haptics;
}
IAnalytics& Services::Analytics() {
  Services& s = Current();
  if (!s._analytics) s._analytics = std::make_unique<LocalAnalytics>(DataFile("analytics.jsonl"));
  return *s._analytics;
}
IGameServices& Services::GameServices() {
  Services& s = Current();
  if (!s._gameServices) s._gameServices = std::make_unique<LocalGameServices>();
  return *s._gameServices;
}
IRemoteConfig& Services::RemoteConfig() {
  Services& s = Current();
  if (!s._remoteConfig) s._remoteConfig = std::make_unique<LocalRemoteConfig>(DefaultRemoteConfig({}));
  return *s._remoteConfig;
}
IAdNetwork& Services::Ads() {
  Services& s = Current();
  // Built with default options: the windowed flag given to InstallLocal is not remembered, so it
  // does not carry over after SetAds(nullptr).
  if (!s._ads) s._ads = std::make_unique<DemoAdNetwork>();
  return *s._ads;
}
ICrypto& Services::Crypto() {
  Services& s = Current();
  if (!s._crypto) s._crypto = std::make_unique<OpenSslCrypto>();
  return *s._crypto;
}

// Here and in the setters below, the assignment destroys the previous service, so callers must
// drop references they got earlier.
void Services::SetApplication(std::unique_ptr<IApplication> service) { Current()._application = std::move(service); }
void Services::SetHaptics(std::unique_ptr<IHaptics> service) { Current()._haptics = std::move(service); }
void Services::SetAnalytics(std::unique_ptr<IAnalytics> service) { Current()._analytics = std::move(service); }
void Services::SetGameServices(std::unique_ptr<IGameServices> service) { Current()._gameServices = std::move(service); }
void Services::SetRemoteConfig(std::unique_ptr<IRemoteConfig> service) { Current()._remoteConfig = std::move(service); }
void Services::SetAds(std::unique_ptr<IAdNetwork> service) { Current()._ads = std::move(service); }
void Services::SetCrypto(std::unique_ptr<ICrypto> service) { Current()._crypto = std::move(service); }

}  // namespace engine
