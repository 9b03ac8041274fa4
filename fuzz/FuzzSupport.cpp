// FuzzSupport: scratch folder, quiet log sink and the invariant abort of the fuzz targets.
// Depends on engine/core Log and World, and fmt. Fuzzer thread only.
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace fuzz {
namespace {

class StrippingSink : public engine::ILogSink {
 public:
  void Write(const engine::LogEntry& entry) override { _last = engine::StripMarkup(entry.text); }

 private:
  std::string _last;
};

struct Scratch {
  std::filesystem::path folder;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "railwarden-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error(fmt::format("cannot make a scratch folder from {}; set TMPDIR", pattern));
    folder = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

void WriteFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(fmt::format("cannot write the fuzz input to {}", file.string()));
}

void QuietLog() {
  static const bool installed = [] {
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    engine::Log::AddSink(std::make_shared<StrippingSink>());
    return true;
  }();
  (void)installed;
}

engine::World& FixedWorld() {
  // Never destroyed: exit handlers run in no order the engine knows, and its object table (a
  // static of its own) may already be gone when a static world would release its objects.
  static engine::World& world = *new engine::World(engine::WorldOptions{
      .fixedFrameTime = 1.0f / 60.0f, .seed = 1, .assetsDir = ScratchFolder().string(), .dataDir = {}});
  return world;
}

void Broken(std::string_view what) {
  fmt::print(stderr, "fuzz invariant broken: {}\n", what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
