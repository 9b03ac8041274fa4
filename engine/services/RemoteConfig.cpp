// IRemoteConfig getters and LocalRemoteConfig's fetch: source on a worker, cache fallback,
// completion on the main thread. Depends on HttpFetch, AtomicFile, RegularFile, Task and Log.
// Main thread, except the worker body, which touches no member.
#include "engine/services/RemoteConfig.h"

#include <atomic>
#include <cstddef>
#include <limits>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/AsyncScheduler.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/services/HttpFetch.h"

namespace engine {

// ---- getters ----

const nlohmann::json* IRemoteConfig::Find(std::string_view key) const {
  const nlohmann::json& config = Config();
  if (!config.is_object()) return nullptr;
  auto it = config.find(key);
  return it == config.end() ? nullptr : &*it;
}

namespace {

template <class T>
bool ReadInteger(const nlohmann::json* v, T& out) {
  if (v == nullptr) return false;
  if (v->is_number_unsigned()) {
    auto raw = v->get<uint64_t>();
    if (raw > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(raw);
    return true;
  }
  if (v->is_number_integer()) {
    auto raw = v->get<int64_t>();
    if (raw < std::numeric_limits<T>::min() || raw > std::numeric_limits<T>::max()) return false;
    out = static_cast<T>(raw);
    return true;
  }
  return false;
}

}  // namespace

int32_t IRemoteConfig::GetInt(std::string_view key, int32_t defaultValue) const {
  int32_t value = defaultValue;
  return ReadInteger(Find(key), value) ? value : defaultValue;
}

int64_t IRemoteConfig::GetLong(std::string_view key, int64_t defaultValue) const {
  int64_t value = defaultValue;
  return ReadInteger(Find(key), value) ? value : defaultValue;
}

float IRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_number() ? v->get<float>() : defaultValue;
}

bool IRemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::string IRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

std::string IRemoteConfig::GetJson(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* v = Find(key);
  return v != nullptr ? v->dump() : std::string(defaultValue);
}

bool IRemoteConfig::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<std::string> IRemoteConfig::GetKeys() const {
  std::vector<std::string> keys;
  const nlohmann::json& config = Config();
  if (config.is_object())
    for (auto it = config.begin(); it != config.end(); ++it) keys.push_back(it.key());
  return keys;
}

// ---- local implementation ----

namespace {

struct FetchOutcome {
  nlohmann::json config = nlohmann::json::object();
  ConfigResponse response;
  // Written on the main thread, where the service knows which ones it has written already.
  std::vector<std::pair<ConfigWarningTopic, std::string>> warnings;
};

// Far above any configuration; a device or a runaway file in the source's place (or the
// cache's) must not be read into memory without end.
constexpr std::size_t kMaxConfigBytes = std::size_t{1} << 20;

std::string ReadTextFile(const std::filesystem::path& path) {
  // A folder opens as an empty stream, which would read as broken JSON.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(fmt::format("{}: is a folder, not a JSON file", path.string()));
  return ReadRegularFile(path, kMaxConfigBytes);
}

// Deeper than any configuration needs: writing or copying a deeper tree recurses once per level
// and can overflow a worker's stack, so such a text is refused before it is kept.
constexpr int kMaxConfigDepth = 64;

nlohmann::json ParseObject(const std::string& text, std::string_view what) {
  const auto limitDepth = [what](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxConfigDepth)
      throw std::runtime_error(fmt::format("{}: nested deeper than {} levels", what, kMaxConfigDepth));
    return true;
  };
  nlohmann::json json = nlohmann::json::parse(text, limitDepth, false);
  if (json.is_discarded()) throw std::runtime_error(fmt::format("{}: not valid JSON", what));
  if (!json.is_object())
    throw std::runtime_error(fmt::format("{}: holds {}, not a JSON object", what, json.type_name()));
  return json;
}

bool IsEmptyAttributes(const nlohmann::json& j) { return j.is_null() || j.empty(); }

// Runs on a worker (or, to check the source, on the main thread with `updateCache` off):
// reads only its arguments and the file system.
FetchOutcome ReadConfig(const RemoteConfigOptions& options, const nlohmann::json& user, const nlohmann::json& app,
                        bool updateCache, std::shared_ptr<const std::atomic<bool>> cancel = nullptr) {
  FetchOutcome outcome;
  try {
    if (options.source.empty()) throw std::runtime_error("no remote configuration source is configured");
    std::string text;
    if (IsHttpUrl(options.source)) {
      // No larger than a file source or the cache may be, so what is fetched can be kept.
      HttpRequest request{.url = options.source,
                          .timeoutSeconds = options.timeoutSeconds,
                          .maxBytes = kMaxConfigBytes,
                          .cancel = std::move(cancel)};
      if (!IsEmptyAttributes(user) || !IsEmptyAttributes(app))
        request.jsonBody = nlohmann::json{{"userAttributes", user}, {"appAttributes", app}}.dump();
      text = HttpFetch(request);
    } else {
      text = ReadTextFile(options.source);
    }
    outcome.config = ParseObject(text, options.source);
    outcome.response = {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}};
    if (updateCache && !options.cacheFile.empty()) {
      try {
        // Compact, and only when it fits the reader's cap: a cache it would refuse is no copy.
        const std::string kept = outcome.config.dump();
        if (kept.size() > kMaxConfigBytes)
          throw std::runtime_error(fmt::format("the configuration takes {} bytes, more than the cache may hold ({})",
                                               kept.size(), SizeText(kMaxConfigBytes)));
        WriteFileAtomically(options.cacheFile, kept);
      } catch (const std::exception& e) {
        outcome.warnings.emplace_back(ConfigWarningTopic::CacheUpdate,
                                      fmt::format("remote config: the cache was not updated: {}", e.what()));
      }
    }
    return outcome;
  } catch (const std::exception& e) {
    outcome.response.error = e.what();
  }
  outcome.response.status = ConfigRequestStatus::Failed;
  if (!options.cacheFile.empty() && std::filesystem::exists(options.cacheFile)) {
    try {
      outcome.config = ParseObject(ReadTextFile(options.cacheFile), options.cacheFile.string());
      outcome.response.origin = ConfigOrigin::Cached;
      outcome.warnings.emplace_back(ConfigWarningTopic::Source,
                                    fmt::format("remote config: {}; using the cached copy", outcome.response.error));
      return outcome;
    } catch (const std::exception& e) {
      outcome.warnings.emplace_back(ConfigWarningTopic::Cache,
                                    fmt::format("remote config: the cache is unusable: {}", e.what()));
    }
  }
  outcome.config = nlohmann::json::object();
  outcome.response.origin = ConfigOrigin::Default;
  outcome.warnings.emplace_back(ConfigWarningTopic::Source,
                                fmt::format("remote config: {}; using default values", outcome.response.error));
  return outcome;
}

struct FetchJob {
  RemoteConfigOptions options;
  nlohmann::json user;
  nlohmann::json app;
  FetchOutcome outcome;
  // The scheduler's: a request still waiting when the world shuts down gives up.
  std::shared_ptr<const std::atomic<bool>> stop;
};

void CheckAttributes(const nlohmann::json& j, std::string_view name) {
  if (!j.is_null() && !j.is_object())
    throw std::invalid_argument(fmt::format("{} must be a JSON object (or null), not {}", name, j.type_name()));
}

}  // namespace

std::string RemoteConfigSourceProblem(const std::string& source) {
  if (source.find("://") == std::string::npos || IsHttpUrl(source)) return {};
  return fmt::format(
      "remote configuration source \"{}\": only http and https addresses are fetched; give an http(s) URL or a "
      "plain file path",
      source);
}

LocalRemoteConfig::LocalRemoteConfig(RemoteConfigOptions options) : _options(std::move(options)) {
  if (std::string problem = RemoteConfigSourceProblem(_options.source); !problem.empty())
    throw std::invalid_argument(problem);
}

LocalRemoteConfig::~LocalRemoteConfig() { *_alive = false; }

void LocalRemoteConfig::CheckSource() {
  if (IsHttpUrl(_options.source)) return;
  FetchOutcome outcome = ReadConfig(_options, nullptr, nullptr, false);
  Warn(outcome.warnings, outcome.response.status == ConfigRequestStatus::Success);
}

void LocalRemoteConfig::Warn(const std::vector<std::pair<ConfigWarningTopic, std::string>>& warnings,
                             bool sourceWorked) {
  if (sourceWorked) {
    _warned.erase(ConfigWarningTopic::Source);
    _warned.erase(ConfigWarningTopic::Cache);
  }
  for (const auto& [topic, text] : warnings) {
    if (_warned.insert(topic).second)
      Log::Warning(text);
    else
      Log::Debug(text);
  }
}

Task<void> LocalRemoteConfig::FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes) {
  CheckAttributes(userAttributes, "userAttributes");
  CheckAttributes(appAttributes, "appAttributes");
  std::shared_ptr<bool> alive = _alive;
  // The worker's inputs and result live in one block owned by this frame; the worker touches
  // nothing else, so the service may go away meanwhile. (No capturing lambda inside co_await:
  // GCC 12 destroys non-trivial temporaries of a co_await expression twice.)
  auto job = std::make_shared<FetchJob>(FetchJob{
      _options, std::move(userAttributes), std::move(appAttributes), {}, detail::CurrentScheduler().StopToken()});
  co_await SwitchToThreadPool();
  job->outcome = ReadConfig(job->options, job->user, job->app, true, job->stop);
  co_await SwitchToMainThread();
  FetchOutcome& outcome = job->outcome;
  // Back on the main thread; the service may have been replaced while the worker ran.
  if (!*alive) co_return;
  Warn(outcome.warnings, outcome.response.status == ConfigRequestStatus::Success);
  _config = std::move(outcome.config);
  FetchCompleted.Invoke(outcome.response);
}

}  // namespace engine
