// Tests of the local remote configuration: the origin of each completion (default, cached,
// remote), the cache written atomically, main-thread delivery, and the typed getters.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/FakeServices.h"
#include "engine/services/RemoteConfig.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class RemoteConfigTest : public testing::TestWorld {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (std::string("remote-config-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path cache = dir / "data" / "remote-config-cache.json";

  void SetUp() override {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }

  // Fetches and steps frames until the completion arrived; returns what FetchCompleted carried.
  ConfigResponse Fetch(IRemoteConfig& config) {
    std::vector<ConfigResponse> seen;
    bool onMain = false;
    auto token = config.FetchCompleted.Add([&](const ConfigResponse& r) {
      seen.push_back(r);
      onMain = World::IsMainThread();
    });
    Task<void> task = config.FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object());
    for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    config.FetchCompleted.Remove(token);
    EXPECT_TRUE(task.IsCompleted());
    task.GetResult();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(onMain) << "FetchCompleted must be raised on the main thread";
    return seen.empty() ? ConfigResponse{} : seen.front();
  }
};

TEST_F(RemoteConfigTest, NoSourceAndNoCacheGivesDefaultAndEmptyConfig) {
  LocalRemoteConfig config({.source = "", .cacheFile = cache});
  ConfigResponse r = Fetch(config);
  EXPECT_EQ(r.origin, ConfigOrigin::Default);
  EXPECT_EQ(r.status, ConfigRequestStatus::Failed);
  EXPECT_TRUE(config.GetKeys().empty());
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(RemoteConfigTest, GoodLocalSourceGivesRemoteAndWritesTheCache) {
  WriteText(dir / "source.json", R"({"AdsShow": true, "CooldownAdsShow": 45})");
  LocalRemoteConfig config({.source = (dir / "source.json").string(), .cacheFile = cache});
  ConfigResponse r = Fetch(config);
  EXPECT_EQ(r.origin, ConfigOrigin::Remote);
  EXPECT_EQ(r.status, ConfigRequestStatus::Success);
  EXPECT_EQ(config.GetInt("CooldownAdsShow", 0), 45);
  ASSERT_TRUE(std::filesystem::exists(cache));
  std::ifstream in(cache);
  EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(R"({"AdsShow": true, "CooldownAdsShow": 45})"));
  // Only the cache is left in its folder: the temporary file was renamed over it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cache.parent_path()), {}), 1);
}

TEST_F(RemoteConfigTest, UnusableSourceFallsBackToTheCacheOrToDefaults) {
  struct Case {
    const char* label;
    const char* sourceText;  // null: the file does not exist
    const char* cacheText;   // null: no cache
    ConfigOrigin origin;
    int cooldown;
  };
  const Case cases[] = {
      {"missing source, cache", nullptr, R"({"CooldownAdsShow": 30})", ConfigOrigin::Cached, 30},
      {"malformed source, cache", "{not json", R"({"CooldownAdsShow": 30})", ConfigOrigin::Cached, 30},
      {"array source, cache", "[1, 2]", R"({"CooldownAdsShow": 30})", ConfigOrigin::Cached, 30},
      {"missing source, broken cache", nullptr, "garbage", ConfigOrigin::Default, -1},
      {"malformed source, no cache", "{", nullptr, ConfigOrigin::Default, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir);
    if (c.sourceText != nullptr) WriteText(dir / "source.json", c.sourceText);
    if (c.cacheText != nullptr) WriteText(cache, c.cacheText);
    LocalRemoteConfig config({.source = (dir / "source.json").string(), .cacheFile = cache});
    ConfigResponse r = Fetch(config);
    EXPECT_EQ(r.origin, c.origin);
    EXPECT_EQ(r.status, ConfigRequestStatus::Failed);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(config.GetInt("CooldownAdsShow", -1), c.cooldown);
    if (c.cacheText != nullptr) {
      std::ifstream in(cache);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.cacheText) << "a failed fetch keeps the cache";
    }
  }
}

// The cache is the copy a later run falls back on, so it is written in a form its own reader
// takes: a source close to the 1 MiB cap, whose indented form would be more than twice that,
// is still read back from the cache when the source is gone.
TEST_F(RemoteConfigTest, ACacheOfALargeSourceIsReadBack) {
  std::string text = R"({"CooldownAdsShow":45,"list":[)";
  while (text.size() < 900 * 1024) text += "[[1]],";
  text += "[[1]]]}";
  WriteText(dir / "source.json", text);
  {
    LocalRemoteConfig config({.source = (dir / "source.json").string(), .cacheFile = cache});
    EXPECT_EQ(Fetch(config).origin, ConfigOrigin::Remote);
  }
  EXPECT_LE(std::filesystem::file_size(cache), std::filesystem::file_size(dir / "source.json"));
  LocalRemoteConfig offline({.source = (dir / "gone.json").string(), .cacheFile = cache});
  EXPECT_EQ(Fetch(offline).origin, ConfigOrigin::Cached);
  EXPECT_EQ(offline.GetInt("CooldownAdsShow", -1), 45);
}

// A text nested far deeper than a configuration needs (a broken or hostile server) is refused
// before it is kept or cached: writing such a tree once overflowed a worker's stack.
TEST_F(RemoteConfigTest, DeeplyNestedSourceIsRefusedAndNotCached) {
  struct Case {
    const char* label;
    int depth;
    ConfigOrigin origin;
  };
  const Case cases[] = {
      {"a few levels", 8, ConfigOrigin::Remote},
      {"a hundred thousand levels", 100000, ConfigOrigin::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir);
    std::string text = R"({"CooldownAdsShow": 30, "deep": )";
    for (int i = 0; i < c.depth; ++i) text += R"({"a": )";
    text += "1";
    text += std::string(static_cast<std::size_t>(c.depth), '}');
    text += "}";
    WriteText(dir / "source.json", text);
    LocalRemoteConfig config({.source = (dir / "source.json").string(), .cacheFile = cache});
    ConfigResponse r = Fetch(config);
    EXPECT_EQ(r.origin, c.origin);
    if (c.origin == ConfigOrigin::Remote) {
      EXPECT_EQ(config.GetInt("CooldownAdsShow", -1), 30);
      EXPECT_TRUE(std::filesystem::exists(cache));
    } else {
      EXPECT_NE(r.error.find("nested deeper than"), std::string::npos) << r.error;
      EXPECT_FALSE(std::filesystem::exists(cache)) << "nothing of it is cached";
    }
  }
}

// Every fetch meets a broken source again (the framework and the game's ad settings both
// fetch, and fetches repeat); the log says so once, from the check at start on.
TEST_F(RemoteConfigTest, EachWarningIsWrittenOnceFromTheCheckAtStartOn) {
  struct Case {
    const char* label;
    const char* sourceText;  // null: the file does not exist; empty: a folder in its place
    const char* cacheText;   // null: no cache
    const char* warning;
  };
  const Case cases[] = {
      {"missing source, no cache", nullptr, nullptr, "source.json: cannot be opened; using default values"},
      {"malformed source, cache", "{not json", R"({"CooldownAdsShow": 30})",
       "source.json: not valid JSON; using the cached copy"},
      {"array source, broken cache", "[1]", "garbage", "the cache is unusable"},
      {"folder as source, no cache", "", nullptr, "source.json: is a folder, not a JSON file; using default values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir);
    if (c.sourceText != nullptr && *c.sourceText == '\0')
      std::filesystem::create_directories(dir / "source.json");
    else if (c.sourceText != nullptr)
      WriteText(dir / "source.json", c.sourceText);
    if (c.cacheText != nullptr) WriteText(cache, c.cacheText);
    LocalRemoteConfig config({.source = (dir / "source.json").string(), .cacheFile = cache});
    ScopedLogCapture log;
    config.CheckSource();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, c.warning)) << "the check at start reports the source";
    const int atStart = log->Count(LogLevel::Warning);
    Fetch(config);
    Fetch(config);
    EXPECT_EQ(log->Count(LogLevel::Warning), atStart) << "the fetches repeat no warning";
  }
}

// A pipe, a device or a runaway file in the source's place or the cache's would block the start or
// fill memory; each reads as broken, the configuration falls back, and nothing waits for it.
TEST_F(RemoteConfigTest, SourcesAndCachesThatAreNoPlainBoundedFilesAreBroken) {
  const std::string big = "{\"pad\": \"" + std::string(std::size_t{1} << 20, 'x') + "\"}";
  struct Case {
    const char* label;
    std::string source;          // a path made below, or /dev/zero
    std::function<void()> make;  // makes the source and the cache
    ConfigOrigin origin;
    std::string warning;
  };
  const std::filesystem::path pipe = dir / "pipe.json";
  const std::filesystem::path large = dir / "large.json";
  const auto fifo = [](const std::filesystem::path& at) {
    std::filesystem::create_directories(at.parent_path());
    ASSERT_EQ(mkfifo(at.c_str(), 0644), 0) << at;
  };
  const Case cases[] = {
      {"FIFO as source", pipe.string(), [&] { fifo(pipe); }, ConfigOrigin::Default,
       "pipe.json: is a named pipe (FIFO), not a regular file; using default values"},
      {"device as source", "/dev/zero", [] {}, ConfigOrigin::Default,
       "/dev/zero: is a device, not a regular file; using default values"},
      {"source over 1 MiB", large.string(), [&] { WriteText(large, big); }, ConfigOrigin::Default,
       "large.json: is larger than 1 MiB"},
      {"FIFO as cache", (dir / "missing.json").string(), [&] { fifo(cache); }, ConfigOrigin::Default,
       "the cache is unusable: " + cache.string() + ": is a named pipe (FIFO)"},
      {"cache over 1 MiB", (dir / "missing.json").string(), [&] { WriteText(cache, big); }, ConfigOrigin::Default,
       "the cache is unusable: " + cache.string() + ": is larger than 1 MiB"},
      {"good cache beside a FIFO source", pipe.string(),
       [&] {
         fifo(pipe);
         WriteText(cache, R"({"CooldownAdsShow": 30})");
       },
       ConfigOrigin::Cached, "is a named pipe (FIFO), not a regular file; using the cached copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.make();
    LocalRemoteConfig config({.source = c.source, .cacheFile = cache});
    ScopedLogCapture log;
    config.CheckSource();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, c.warning)) << "the check at start reports it";
    const ConfigResponse response = Fetch(config);
    EXPECT_EQ(response.status, ConfigRequestStatus::Failed);
    EXPECT_EQ(response.origin, c.origin);
    EXPECT_EQ(config.GetInt("CooldownAdsShow", -1), c.origin == ConfigOrigin::Cached ? 30 : -1);
  }
}

// A URL's error may carry the time the attempt took, so repeats need not read the same; the
// log still says it once, and keeps the repeats at debug level.
TEST_F(RemoteConfigTest, UnreachableUrlIsWarnedOnceAcrossFetches) {
  struct DebugLevel {
    DebugLevel() { Log::SetMinLevel(LogLevel::Debug); }
    ~DebugLevel() { Log::SetMinLevel(LogLevel::Info); }
  } debugLevel;
  ScopedLogCapture log;
  // Nothing listens on port 1 of the loopback address: the connection is refused at once.
  LocalRemoteConfig config({.source = "http://127.0.0.1:1/config.json", .cacheFile = cache, .timeoutSeconds = 2});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fetch(config).origin, ConfigOrigin::Default);
  auto about = [&](LogLevel level) {
    return std::count_if(log->entries.begin(), log->entries.end(), [&](const LogEntry& e) {
      return e.level == level && e.text.find("127.0.0.1:1") != std::string::npos;
    });
  };
  EXPECT_EQ(about(LogLevel::Warning), 1);
  EXPECT_EQ(about(LogLevel::Debug), 2) << "the repeats stay in the debug log";
}

TEST_F(RemoteConfigTest, SourceThatBreaksAgainAfterWorkingIsWarnedAgain) {
  const auto source = dir / "source.json";
  LocalRemoteConfig config({.source = source.string(), .cacheFile = cache});
  ScopedLogCapture log;
  Fetch(config);
  WriteText(source, R"({"CooldownAdsShow": 45})");
  EXPECT_EQ(Fetch(config).origin, ConfigOrigin::Remote);
  std::filesystem::remove(source);
  EXPECT_EQ(Fetch(config).origin, ConfigOrigin::Cached);
  ASSERT_EQ(log->Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "cannot be opened; using default values"));
  EXPECT_TRUE(log->Contains(LogLevel::Warning, "cannot be opened; using the cached copy"));
}

TEST_F(RemoteConfigTest, CheckAtStartChangesNothingAndLeavesUrlsToTheFetch) {
  WriteText(dir / "source.json", R"({"CooldownAdsShow": 45})");
  ScopedLogCapture log;
  LocalRemoteConfig good({.source = (dir / "source.json").string(), .cacheFile = cache});
  good.CheckSource();
  EXPECT_TRUE(good.GetKeys().empty()) << "values come with the first fetch, not the check";
  EXPECT_FALSE(std::filesystem::exists(cache)) << "the check writes no cache";
  // Nothing listens on port 1: a check that fetched the address would warn.
  LocalRemoteConfig url({.source = "http://127.0.0.1:1/config.json", .cacheFile = cache});
  url.CheckSource();
  EXPECT_EQ(log->Count(LogLevel::Warning), 0);
}

TEST_F(RemoteConfigTest, OnlyHttpSchemesAreAcceptedAsUrls) {
  EXPECT_THROW(LocalRemoteConfig({.source = "ftp://example.org/c.json"}), std::invalid_argument);
  EXPECT_THROW(LocalRemoteConfig({.source = "file:///etc/passwd"}), std::invalid_argument);
  EXPECT_NO_THROW(LocalRemoteConfig({.source = "HTTPS://example.org/c.json"}));
  LocalRemoteConfig config({});
  EXPECT_THROW(config.FetchConfigsAsync(nlohmann::json::array(), {}).GetResult(), std::invalid_argument);
}

TEST_F(RemoteConfigTest, TypedGettersGiveDefaultsForOtherTypes) {
  FakeRemoteConfig config;
  config.config = nlohmann::json::parse(R"({
    "int": 7, "float": 2.5, "bool": true, "text": "hi", "big": 5000000000, "obj": {"a": [1, 2]}, "neg": -3
  })");
  EXPECT_EQ(config.GetInt("int", -1), 7);
  EXPECT_EQ(config.GetInt("neg", -1), -3);
  EXPECT_EQ(config.GetInt("float", -1), -1) << "a fraction is not an int";
  EXPECT_EQ(config.GetInt("text", -1), -1);
  EXPECT_EQ(config.GetInt("big", -1), -1) << "out of the int range";
  EXPECT_EQ(config.GetLong("big", -1), 5000000000);
  EXPECT_EQ(config.GetFloat("int", -1), 7.0f) << "an int reads as a float";
  EXPECT_EQ(config.GetFloat("float", -1), 2.5f);
  EXPECT_EQ(config.GetFloat("bool", -1), -1.0f);
  EXPECT_EQ(config.GetBool("bool", false), true);
  EXPECT_EQ(config.GetBool("int", false), false);
  EXPECT_EQ(config.GetString("text", "d"), "hi");
  EXPECT_EQ(config.GetString("int", "d"), "d") << "an int read as a string gives the default";
  EXPECT_EQ(config.GetString("missing", "d"), "d");
  EXPECT_EQ(config.GetJson("obj"), R"({"a":[1,2]})");
  EXPECT_EQ(config.GetJson("missing", "none"), "none");
  EXPECT_TRUE(config.HasKey("obj"));
  EXPECT_FALSE(config.HasKey("nothing"));
  EXPECT_EQ(config.GetKeys(), (std::vector<std::string>{"big", "bool", "float", "int", "neg", "obj", "text"}));
}

TEST_F(RemoteConfigTest, ShippedConfigurationLoadsAsRemote) {
  LocalRemoteConfig config({.source = std::string(RAILWARDEN_ASSETS_DIR) + "/remote-config.json", .cacheFile = cache});
  ASSERT_EQ(Fetch(config).origin, ConfigOrigin::Remote);
  EXPECT_TRUE(config.GetBool("AdsShow", false));
  EXPECT_GT(config.GetFloat("CooldownAdsShow", 0), 0.0f);
  EXPECT_EQ(config.GetString("vorn.url.site"), "https://example.org");
}

}  // namespace
}  // namespace engine
