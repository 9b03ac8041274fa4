// CLI11 command line and XDG folder resolution.
#include "app/Options.h"

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

namespace app {
namespace {

std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  std::filesystem::path base;
  if (value != nullptr && *value != '\0' && std::filesystem::path(value).is_absolute()) {
    base = value;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / fallback;
  }
  return (base / "railwarden").string();
}

std::string DefaultAssets(const char* argv0) {
  // Installed next to the binary (share/railwarden/assets), else the source tree's.
  std::error_code ec;
  auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (!ec) {
    auto installed = exe.parent_path().parent_path() / "share" / "railwarden" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
  }
  (void)argv0;
  return RAILWARDEN_ASSETS_DIR;
}

}  // namespace

std::optional<int> Parse(int argc, char** argv, Options& out) {
  CLI::App cli{"railwarden: a train rides a rail through levels while its turrets hold off the zombies."};
  cli.add_flag("--headless", out.headless, "Run without a window or an audio device");
  cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
  cli.add_flag("--max-speed", out.maxSpeed, "Step frames as fast as possible with a fixed frame time");
  cli.add_option("--seed", out.seed, "Seed of the random source (default: from the clock)");
  cli.add_option("--data-dir", out.dataDir, "Folder of saved data (default: $XDG_DATA_HOME/railwarden)");
  cli.add_option("--log-level", out.logLevel, "Lowest level written to the log")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
  cli.add_option("--remote-config", out.remoteConfig,
                 "Remote configuration source: a JSON file or an http(s) URL (default: the shipped "
                 "remote-config.json); the last good copy is cached in the data folder");
  cli.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to FILE (replaced atomically)")
      ->type_name("FILE");
  cli.add_option("--scene", out.scene,
                 "Start the registered scene NAME instead of the first scene (e.g. BackendTestScene, a test and "
                 "demo scene of the window backend)")
      ->type_name("NAME");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    cli.exit(e);
    return 0;
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (out.dataDir.empty()) out.dataDir = XdgFolder("XDG_DATA_HOME", ".local/share");
  out.stateDir = XdgFolder("XDG_STATE_HOME", ".local/state");
  out.assetsDir = DefaultAssets(argv[0]);
  return std::nullopt;
}

}  // namespace app
