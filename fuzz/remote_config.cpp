// Fuzz target: the remote configuration as a source serves it. The text is the source file of
// a local remote configuration; a fetch must complete on the main thread whatever it holds,
// and every key must then read as every kind, giving a value or the default.
// Depends on engine/services RemoteConfig and engine/core World. Fuzzer thread only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "engine/services/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  engine::World& world = fuzz::FixedWorld();
  const std::filesystem::path source = fuzz::ScratchFolder() / "remote-config.json";
  fuzz::WriteFileBytes(source, std::span<const std::uint8_t>(data, size));

  engine::LocalRemoteConfig config({.source = source.string(), .cacheFile = {}});
  config.CheckSource();
  engine::Task<void> fetch = config.FetchConfigsAsync(nlohmann::json::object(), nullptr);
  // A fixed-frame world completes a worker hop within the frame; a few more are slack.
  for (int frame = 0; frame < 8 && !fetch.IsCompleted(); ++frame) world.Step();
  if (!fetch.IsCompleted()) fuzz::Broken("a fetch of a local file did not complete within 8 frames");
  fetch.GetResult();

  for (const std::string& key : config.GetKeys()) {
    if (!config.HasKey(key)) fuzz::Broken("a listed key is not there");
    (void)config.GetInt(key, 7);
    (void)config.GetLong(key, 7);
    (void)config.GetFloat(key, 7.5f);
    (void)config.GetBool(key, true);
    (void)config.GetString(key, "default");
    (void)config.GetJson(key);
  }
  return 0;
}
