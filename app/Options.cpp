// CLI11 command line, the checks made before a run starts, and XDG folder resolution.
// Depends on CLI11, fmt and engine/core's text helpers. Main thread, before the world exists.
#include "app/Options.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/core/TextCompare.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::string XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  fs::path base;
  if (value != nullptr && *value != '\0' && fs::path(value).is_absolute()) {
    base = value;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr && *home != '\0' ? home : ".") / fallback;
  }
  return (base / "railwarden").string();
}

std::string DefaultAssets() {
  // Installed next to the binary (share/railwarden/assets), else the source tree's.
  std::error_code ec;
  auto exe = fs::canonical("/proc/self/exe", ec);
  if (!ec) {
    auto installed = exe.parent_path().parent_path() / "share" / "railwarden" / "assets";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return RAILWARDEN_ASSETS_DIR;
}

// The whole text as a number in [min, max]; anything else (a sign where none fits, a
// fraction, trailing letters, an empty text) is a ValidationError saying what the flag takes.
template <class T>
T ReadWholeNumber(std::string_view flag, const std::string& text, T min, T max, std::string_view takes) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::result_out_of_range || (ec == std::errc() && ptr == end && value > max))
    throw CLI::ValidationError(fmt::format("{} takes {}; '{}' is more than {}", flag, takes, text, max));
  if (ec != std::errc() || ptr != end || value < min)
    throw CLI::ValidationError(fmt::format("{} takes {}, not '{}'", flag, takes, text));
  return value;
}

// Why a screenshot cannot be written to `file`, or an empty text when it can. Tries a
// scratch file in the folder, so a read-only mount or a folder of another user shows now,
// not when the run ends.
std::string ScreenshotProblem(const std::string& file) {
  const fs::path path(file);
  const std::string name = path.filename().string();
  std::error_code ec;
  if (fs::is_directory(path, ec) || name.empty() || name == "." || name == "..")
    return fmt::format("'{}' is a folder; give a file name ending in .png", file);
  if (name.size() < 4 || !engine::EqualsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".png"))
    return fmt::format("the file name '{}' does not end in .png; the screenshot is a PNG image", name);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // The nearest part of the folder's path that exists tells a missing folder from a path
  // that runs through a file.
  fs::path existing = folder;
  while (!fs::exists(existing, ec) && existing.has_relative_path() && existing.has_parent_path() &&
         existing.parent_path() != existing)
    existing = existing.parent_path();
  if (fs::exists(existing, ec) && !fs::is_directory(existing, ec))
    return fmt::format("'{}' is a file, not a folder, so '{}' cannot be written there", existing.string(), file);
  if (!fs::is_directory(folder, ec))
    return fmt::format("the folder '{}' does not exist; create it first or pick a file in an existing folder",
                       folder.string());
  std::string scratch = (folder / ".railwarden-screenshot-XXXXXX").string();
  const int fd = mkstemp(scratch.data());
  if (fd < 0)
    return fmt::format("the folder '{}' cannot be written ({}); pick a file in a writable folder", folder.string(),
                       std::strerror(errno));
  close(fd);
  unlink(scratch.c_str());
  return {};
}

// One argument as a shell would read it back: plain when it is made of safe characters only,
// else in single quotes.
std::string ShellWord(std::string_view arg) {
  const bool plain = !arg.empty() && arg.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_./:=,+@%-") == std::string_view::npos;
  if (plain) return std::string(arg);
  std::string quoted = "'";
  for (char c : arg) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += '\'';
  return quoted;
}

}  // namespace

std::optional<int> Parse(int argc, char** argv, Options& out) {
  // Says only what the game does today; the README's Running section follows this text.
  CLI::App cli{
      "railwarden: a train rides a rail through locations while zombies walk at it; the turrets on its cars "
      "shoot them, and their coins fill the wallet, which is saved with the train."};
  cli.footer(
      "Saves: $XDG_DATA_HOME/railwarden/prefs.sqlite3 (or in --data-dir); log file: "
      "$XDG_STATE_HOME/railwarden/railwarden.log.\n"
      "Exit code: 0 after a clean run, 1 when the game cannot run (for example without a display), 2 on a bad flag "
      "or value.");
  cli.add_flag("--headless", out.headless, "Run without a window or an audio device");
  cli.add_option_function<std::string>(
         "--frames",
         [&out](const std::string& text) {
           out.frames = ReadWholeNumber<int>("--frames", text, 1, std::numeric_limits<int>::max(),
                                             "a whole number of frames, 1 or more");
         },
         "Stop after N frames, a whole number, 1 or more (default: run until the game quits)")
      ->type_name("N");
  cli.add_flag("--max-speed", out.maxSpeed, "Step frames as fast as possible with a fixed frame time");
  cli.add_option_function<std::string>(
         "--seed",
         [&out](const std::string& text) {
           out.seed = ReadWholeNumber<uint32_t>("--seed", text, 0, std::numeric_limits<uint32_t>::max(),
                                                "a whole number from 0 to 4294967295");
         },
         "Seed of the random source, a whole number from 0 to 4294967295; 0 is a seed like any other "
         "(default: one from the clock); with --max-speed the same seed repeats a run")
      ->type_name("S");
  cli.add_option("--data-dir", out.dataDir, "Folder of saved data (default: $XDG_DATA_HOME/railwarden)")
      ->type_name("DIR");
  cli.add_option("--log-level", out.logLevel,
                 "Lowest level written to the log: debug, info, warning or error (default: info)")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"debug", "info", "warning", "error"}).description(""));
  cli.add_option("--remote-config", out.remoteConfig,
                 "Remote configuration source: a JSON file or an http(s) URL (default: the shipped "
                 "remote-config.json); the last good copy is cached in the data folder")
      ->type_name("SRC");
  cli.add_option("--screenshot", out.screenshot,
                 "Write a PNG of the last frame to FILE, a name ending in .png in an existing, writable folder "
                 "(checked before the run starts; replaced atomically)")
      ->type_name("FILE");
  cli.add_option("--scene", out.scene,
                 "Run only the registered scene NAME, without the normal start-up and its level (e.g. "
                 "BackendTestScene, a test and demo scene of the window backend, or the kits' screens "
                 "VornTestInventory, VornTestOpeningChest, VornTestDailyRewards and VornTestTimer)")
      ->type_name("NAME");
  try {
    cli.parse(argc, argv);
    if (!out.screenshot.empty()) {
      if (std::string problem = ScreenshotProblem(out.screenshot); !problem.empty())
        throw CLI::ValidationError(fmt::format("--screenshot: {}", problem));
    }
  } catch (const CLI::CallForHelp& e) {
    cli.exit(e);
    return 0;
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (out.dataDir.empty()) out.dataDir = XdgFolder("XDG_DATA_HOME", ".local/share");
  out.stateDir = XdgFolder("XDG_STATE_HOME", ".local/state");
  out.assetsDir = DefaultAssets();
  for (int i = 0; i < argc; ++i) {
    if (i > 0) out.commandLine += ' ';
    out.commandLine += ShellWord(argv[i]);
  }
  return std::nullopt;
}

}  // namespace app
