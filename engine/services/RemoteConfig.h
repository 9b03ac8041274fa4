// IRemoteConfig: the remote configuration service — an asynchronous fetch with user and app
// attributes, a completion event on the main thread telling where the values came from, and
// typed getters with defaults over the application configuration (one JSON object).
// LocalRemoteConfig reads a local JSON file or an http(s) URL on a worker and keeps the last
// good copy as a cache in the data folder; each kind of warning is written once. Main thread
// only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace engine {

// Where the values of a completed fetch come from.
enum class ConfigOrigin { Default, Cached, Remote };
enum class ConfigRequestStatus { Success, Failed };

// What a completed fetch reports.
struct ConfigResponse {
  ConfigOrigin origin = ConfigOrigin::Default;
  ConfigRequestStatus status = ConfigRequestStatus::Failed;
  // Why the source could not be used (empty on success).
  std::string error;
};

// Getter rules: a missing key, or a value of another JSON type, gives the default. Integers
// read as GetFloat are converted; a number with a fraction read as GetInt or GetLong gives the
// default, and so does an integer outside the result's range. GetBool reads only true/false,
// GetString only texts.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  // Fetches the configuration; attributes are JSON objects (or null). Completes after
  // FetchCompleted was raised on the main thread with the outcome; failures of the source are
  // reported there, not thrown. Throws std::invalid_argument for attributes that are not objects.
  virtual Task<void> FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) = 0;
  // The application configuration now in force (an object; empty before the first completion).
  [[nodiscard]] virtual const nlohmann::json& Config() const = 0;

  // Raised on the main thread after every fetch, whoever asked for it.
  Event<ConfigResponse> FetchCompleted;

  [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  [[nodiscard]] int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const;
  [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue = false) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // The compact JSON text of the key's value, or `defaultValue` when missing.
  [[nodiscard]] std::string GetJson(std::string_view key, std::string_view defaultValue = "{}") const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  // Every key, sorted.
  [[nodiscard]] std::vector<std::string> GetKeys() const;

 private:
  const nlohmann::json* Find(std::string_view key) const;
};

// What a warning of the local service is about. Each topic is written once; the source's and
// the cache's again only after the source has worked in between. Repeats go to the debug log.
enum class ConfigWarningTopic { Source, Cache, CacheUpdate };

struct RemoteConfigOptions {
  // A JSON file path, an http:// or https:// URL, or empty for no source.
  std::string source;
  // Where the last good copy is kept (normally <dataDir>/remote-config-cache.json); empty: no cache.
  std::filesystem::path cacheFile;
  long timeoutSeconds = 10;
};

// Why a remote-configuration source is refused (a scheme other than http or https, such as
// "ftp://…" or "file://…"), or an empty text; checked before anything is fetched or read.
[[nodiscard]] std::string RemoteConfigSourceProblem(const std::string& source);

class LocalRemoteConfig : public IRemoteConfig {
 public:
  // Throws std::invalid_argument for a source with a scheme other than http or https
  // ("ftp://…", "file://…"): give a plain file path or an http(s) URL instead.
  explicit LocalRemoteConfig(RemoteConfigOptions options);
  ~LocalRemoteConfig() override;
  LocalRemoteConfig(const LocalRemoteConfig&) = delete;
  LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

  // Reads the source on a worker: a JSON object there gives Remote (and rewrites the cache
  // atomically); otherwise a readable cache gives Cached, and nothing gives Default with an
  // empty configuration. A file source ignores the attributes; a URL gets them as a JSON POST
  // body {"userAttributes":…,"appAttributes":…} when either is non-empty, else a plain GET.
  // A source or cache file that is not a regular file (a pipe, a device) or holds more than
  // 1 MiB is not read: it counts as broken.
  Task<void> FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) override;
  [[nodiscard]] const nlohmann::json& Config() const override { return _config; }

  // Reads a file source now, on the calling thread, and warns when it is missing or broken,
  // so that a run which ends before its first fetch still says so. Changes no value and no
  // cache; an http(s) source is read only by a fetch.
  void CheckSource();

  [[nodiscard]] const RemoteConfigOptions& Options() const { return _options; }

 private:
  // Writes the warnings whose topic is not written yet: every fetch meets the same broken
  // source again (with a new time in a URL's error), and the log says so once.
  void Warn(const std::vector<std::pair<ConfigWarningTopic, std::string>>& warnings, bool sourceWorked);

  RemoteConfigOptions _options;
  nlohmann::json _config = nlohmann::json::object();
  std::set<ConfigWarningTopic> _warned;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
