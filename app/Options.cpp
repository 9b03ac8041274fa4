// CLI11 command line, the checks made before a run starts, and XDG folder resolution.
// Depends on CLI11, fmt, engine/core's text helpers and the log's escaping, and content's level
// scene name.
// Main thread, before the world exists.
#include "app/Options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <CLI/CLI.hpp>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/TextCompare.h"
#include "engine/services/RemoteConfig.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// $variable/railwarden, else $HOME/fallback/railwarden; nothing when neither is an absolute
// path (relative ones would follow the current folder from run to run).
std::optional<std::string> XdgFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && fs::path(value).is_absolute()) return (fs::path(value) / "railwarden").string();
  const char* home = std::getenv("HOME");
  if (home != nullptr && fs::path(home).is_absolute()) return (fs::path(home) / fallback / "railwarden").string();
  return std::nullopt;
}

// What each flag of ours takes, for the messages we give in place of the parser's own; a switch
// takes nothing.
struct FlagTakes {
  std::string_view name;
  std::string_view takes;
  std::string_view value = {};  // what the value is called, "the folder"
  bool path = false;            // a path, which "./" can start
};
constexpr FlagTakes kFlags[] = {
    {"--headless", ""},
    {"--frames", "a whole number of frames, 1 or more", "the number"},
    {"--max-speed", ""},
    {"--seed", "a whole number from 0 to 4294967295", "the seed"},
    {"--data-dir", "a folder", "the folder", true},
    {"--log-level", "debug, info, warning or error", "the level"},
    {"--remote-config", "a JSON file or an http(s) URL", "the file", true},
    {"--screenshot", "a file name ending in .png", "the file", true},
    {"--scene", "a registered scene name", "the scene"},
    {"--autoplay", ""},
    {"--levels", "a whole number of levels, 1 or more", "the number"},
    {"--window-size", "a size WxH in pixels, each from 200 to 8192, like 1280x720", "the size"},
    {"--state-hash", "a file name", "the file", true},
};

// Ours, or the parser's own (help, and "--" that ends the flags).
bool IsKnownFlag(std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  if (name == "--" || name == "--help" || name == "-h") return true;
  return std::any_of(std::begin(kFlags), std::end(kFlags), [&](const FlagTakes& f) { return f.name == name; });
}

// An argument the parser would take for a flag rather than a value: "--x", or "-x" that is not a
// negative number.
bool LooksLikeFlag(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  if (arg[1] == '-') return true;
  return !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

// A flag given twice, or one that takes a value given none, said the way our other messages
// are (the parser's own texts name internal types). Unknown flags are left to the parser.
void CheckFlagUse(int argc, char** argv) {
  std::vector<std::string_view> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (!arg.starts_with("--")) continue;
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const FlagTakes* flag = nullptr;
    for (const FlagTakes& f : kFlags)
      if (f.name == name) flag = &f;
    if (flag == nullptr) continue;
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
      if (flag->takes.empty()) throw CLI::ValidationError(fmt::format("{} is given twice; give it once", name));
      throw CLI::ValidationError(fmt::format("{} is given twice; give it once, with {}", name, flag->takes));
    }
    seen.push_back(name);
    if (flag->takes.empty()) continue;
    // "--seed=" reaches the parser as a flag without its value, which it would name by the
    // value's placeholder only.
    if (equals + 1 == arg.size())
      throw CLI::ValidationError(fmt::format("{} takes {}; the value is empty", name, flag->takes));
    if (equals != std::string_view::npos) continue;
    if (i + 1 >= argc || IsKnownFlag(argv[i + 1]))
      throw CLI::ValidationError(fmt::format("{} takes {}; none was given", name, flag->takes));
    // The parser takes no value that starts with "-" after a space; one that may well be meant
    // (a folder named "-old") is answered with the ways to give it.
    if (const std::string_view next = argv[i + 1]; LooksLikeFlag(next))
      throw CLI::ValidationError(fmt::format("{} takes {}; '{}' looks like a flag: write {}={}{} if it is {}", name,
                                             flag->takes, next, name, next,
                                             flag->path ? fmt::format(" (or ./{})", next) : "", flag->value));
    ++i;
  }
}

// A flag given with an empty value: an empty folder or name would quietly mean the default, or
// the current folder.
void CheckNotEmpty(const CLI::App& cli, std::string_view name, const std::string& value) {
  if (cli.count(std::string(name)) == 0 || !value.empty()) return;
  const auto* flag =
      std::find_if(std::begin(kFlags), std::end(kFlags), [&](const FlagTakes& f) { return f.name == name; });
  throw CLI::ValidationError(fmt::format("{} takes {}; the value is empty", name, flag->takes));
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
  // The screenshot is first written beside the file under a longer temporary name
  // (".NAME.tmp-PID-N"); both must fit in the file system's name limit.
  constexpr size_t kTemporaryExtra = 1 + 5 + 10 + 1 + 10;
  errno = 0;
  const long nameMax = pathconf(fs::is_directory(folder, ec) ? folder.c_str() : ".", _PC_NAME_MAX);
  const size_t limit = nameMax > 0 ? static_cast<size_t>(nameMax) : 255;
  if (name.size() + kTemporaryExtra > limit)
    return fmt::format(
        "the file name is {} bytes long; use at most {} (the folder takes names of {} bytes, and the screenshot is "
        "first written beside it under a longer temporary name)",
        name.size(), limit > kTemporaryExtra ? limit - kTemporaryExtra : 0, limit);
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

// Flags that are each fine alone but together make a run that never ends or a file that is
// never written; refused before anything is touched (the state-hash file is not emptied).
void CheckCombinations(const Options& options) {
  const bool otherScene = !options.scene.empty() && options.scene != content::LevelScene();
  if (options.levels && otherScene)
    throw CLI::ValidationError(fmt::format(
        "--levels counts completed levels, but --scene {} plays no level, so the run would never end; drop one of them",
        options.scene));
  if (!options.stateHash.empty() && otherScene)
    throw CLI::ValidationError(fmt::format(
        "--state-hash writes a line at each completed level, but --scene {} plays no level; drop one of them",
        options.scene));
  if (options.levels && options.headless && !options.autoplay)
    throw CLI::ValidationError(
        "--levels with --headless needs --autoplay: without a window nobody presses START, so no level is ever "
        "completed");
}

// The words the parser did not take, in the order they were given (the parser's own message
// lists them backwards).
void CheckNoExtras(const CLI::App& cli) {
  const std::vector<std::string> extras = cli.remaining();
  if (extras.empty()) return;
  throw CLI::ValidationError(fmt::format("The following argument{} not expected: {}",
                                         extras.size() > 1 ? "s were" : " was", fmt::join(extras, " ")));
}

// Whether `file` names `folder` itself or lies in it or in a folder below it (the two need not
// exist).
bool InFolder(const fs::path& file, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  const fs::path parent = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  // Component by component, so "/data2" does not count as lying in "/data".
  auto r = root.begin();
  auto p = parent.begin();
  for (; r != root.end() && !r->empty(); ++r, ++p)
    if (p == parent.end() || *p != *r) return false;
  return true;
}

// Takes away a state-hash file the start's check made, once the run is refused after all.
void ForgetMadeStateHashFile(const std::string& file, bool& made) {
  if (made) unlink(file.c_str());
  made = false;
}

// Where a chain of symbolic links ends (the path itself when it is none), so that a link to a
// file that does not exist yet is judged by where the file would be made.
fs::path LinkTarget(fs::path path) {
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The player's and the game's own files the state-hash file must not be, whatever name reaches
// them (a symbolic or hard link): the files the game keeps in its data and state folders, every
// file of the shipped assets, and the remote configuration when it is a file.
struct GuardedFolder {
  std::string name;    // "the data folder"
  std::string holds;   // "beside the saves"
  std::string folder;  // empty: none
  bool whole = false;  // every file below it, not only its own (the game writes none deeper)
};
struct GuardedFiles {
  std::vector<GuardedFolder> folders;
  std::string remoteConfig;
};

// Whether `path` (links followed) is the file `own` describes.
bool IsSameFile(const fs::path& path, const struct stat& own) {
  struct stat other {};
  return stat(path.c_str(), &other) == 0 && other.st_dev == own.st_dev && other.st_ino == own.st_ino;
}

// A file in `folder` (and below it, when `whole`) that is the file `own` describes, other than
// `except`; empty when there is none.
fs::path SameFileIn(const struct stat& own, const std::string& folder, bool whole, const fs::path& except = {}) {
  const auto found = [&](const fs::path& path) {
    if (!IsSameFile(path, own)) return false;
    std::error_code ec;
    return except.empty() || fs::weakly_canonical(path, ec) != except;
  };
  std::error_code ec;
  if (whole) {
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
      if (found(it->path())) return it->path();
  } else {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      if (found(it->path())) return it->path();
  }
  return {};
}

// The guarded file that is the same file as the open descriptor, or an empty text.
std::string SameFileAs(int fd, const GuardedFiles& guarded) {
  struct stat own {};
  if (fstat(fd, &own) != 0) return {};
  for (const GuardedFolder& guard : guarded.folders) {
    if (guard.folder.empty()) continue;
    if (const fs::path same = SameFileIn(own, guard.folder, guard.whole); !same.empty())
      return fmt::format("'{}' in {}", same.string(), guard.name);
  }
  // An address (any "://" left is http or https) names no file here.
  const std::string& config = guarded.remoteConfig;
  if (!config.empty() && config.find("://") == std::string::npos && IsSameFile(config, own))
    return fmt::format("'{}', the remote configuration", config);
  return {};
}

// Why the state-hash file cannot be written, or an empty text when it can. Makes the file when
// it is missing but never shortens one: it is emptied only once the run holds its data folder
// (EmptyStateHashFile). A file among the saves, the log or the shipped data would be overwritten
// by the lines, so those files are refused, however they are reached; a named pipe without a
// reader is refused at once rather than waited on. The file stays open in `fd` for the whole
// run, and the run writes through it: a pipe's reader would otherwise see its end before the
// first line, and a name opened again could lead elsewhere by then. `made` tells whether the
// check made the file, so that a run refused later can take it away again.
std::string StateHashProblem(const std::string& file, const GuardedFiles& guarded, int& fd, bool& made) {
  fd = -1;
  made = false;
  std::error_code ec;
  if (fs::is_directory(file, ec)) return fmt::format("'{}' is a folder; give a file name", file);
  for (const GuardedFolder& guard : guarded.folders) {
    if (InFolder(file, guard.folder) || InFolder(LinkTarget(file), guard.folder))
      return fmt::format("'{}' is in {} {}, {}; give a file outside it", file, guard.name, guard.folder, guard.holds);
  }
  // Followed through links: a link to a file not made yet makes that file.
  const bool existed = fs::exists(file, ec);
  const int opened = open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  made = opened >= 0 && !existed;
  if (opened < 0 && errno == ENXIO)
    return fmt::format("'{}' is a named pipe that nothing reads; give a file, or start its reader first", file);
  if (opened < 0)
    return fmt::format("cannot write '{}' ({}); give a file in an existing, writable folder", file,
                       std::strerror(errno));
  if (std::string same = SameFileAs(opened, guarded); !same.empty()) {
    close(opened);
    ForgetMadeStateHashFile(file, made);
    return fmt::format("'{}' is the same file as {}; give a file of its own", file, same);
  }
  // Lines are appended, and a pipe that is full waits for its reader rather than failing.
  const int flags = fcntl(opened, F_GETFL);
  if (flags >= 0) fcntl(opened, F_SETFL, (flags | O_APPEND) & ~O_NONBLOCK);
  fd = opened;
  return {};
}

// One argument as a shell would read it back: plain when it is made of safe characters only,
// in $'...' with its control characters escaped when it has any (single quotes would keep a
// newline, which would split the log's line), else in single quotes.
std::string ShellWord(std::string_view arg) {
  const bool plain = !arg.empty() && arg.find_first_not_of(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789_./:=,+@%-") == std::string_view::npos;
  if (plain) return std::string(arg);
  if (engine::EscapeControlCharacters(arg) != arg) {
    std::string quoted = "$'";
    for (char c : arg) {
      if (c == '\\' || c == '\'') quoted += '\\';
      quoted += c;
    }
    return engine::EscapeControlCharacters(quoted) + '\'';
  }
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
  cli.add_flag("--autoplay", out.autoplay,
               "A scripted player plays: in the lobby it follows the tutorial's hand or buys the cheapest card "
               "it can pay for, then starts the ride, and continues after each completed level (for demos, tests "
               "and benchmarks)");
  cli.add_option_function<std::string>(
         "--levels",
         [&out](const std::string& text) {
           out.levels = ReadWholeNumber<int>("--levels", text, 1, std::numeric_limits<int>::max(),
                                             "a whole number of levels, 1 or more");
         },
         "Stop with exit code 0 once N levels are completed and continued, a whole number, 1 or more; headless it "
         "needs --autoplay, and it does not go with a --scene other than Level")
      ->type_name("N");
  cli.add_option_function<std::string>(
         "--window-size",
         [&out](const std::string& text) {
           const auto x = text.find_first_of("xX");
           constexpr std::string_view takes = "a size WxH in pixels, each from 200 to 8192, like 1280x720";
           if (x == std::string::npos)
             throw CLI::ValidationError(fmt::format("--window-size takes {}, not '{}'", takes, text));
           out.windowWidth = ReadWholeNumber<int>("--window-size", text.substr(0, x), 200, 8192, takes);
           out.windowHeight = ReadWholeNumber<int>("--window-size", text.substr(x + 1), 200, 8192, takes);
         },
         "Size of the window in pixels, SIZE as WxH, each from 200 to 8192 (default 1280x720; 720x1280 stands the "
         "window upright like a phone); headless, the size of the screenshot")
      ->type_name("SIZE");
  cli.add_option("--data-dir", out.dataDir, "Folder of saved data (default: $XDG_DATA_HOME/railwarden)")
      ->type_name("DIR");
  cli.add_option_function<std::string>(
         "--log-level",
         [&out](const std::string& text) {
           for (const char* level : {"debug", "info", "warning", "error"})
             if (text == level) {
               out.logLevel = text;
               return;
             }
           throw CLI::ValidationError(fmt::format("--log-level takes debug, info, warning or error, not '{}'", text));
         },
         "Lowest level written to the log: debug, info, warning or error (default: info)")
      ->type_name("LEVEL");
  cli.add_option("--remote-config", out.remoteConfig,
                 "Remote configuration source: a JSON file or an http(s) URL (default: the shipped "
                 "remote-config.json); the last good copy is cached in the data folder")
      ->type_name("SRC");
  cli.add_option("--screenshot", out.screenshot,
                 "Write a PNG of the last frame to FILE, a name ending in .png in an existing, writable folder "
                 "(checked before the run starts; replaced atomically)")
      ->type_name("FILE");
  cli.add_option(
         "--state-hash", out.stateHash,
         "At every level completion append a line \"level N HASH\" to FILE, a hash of the wallet, the "
         "cards, the saved train, the level and the live train, zombies and coins (for tests: two runs of "
         "one seed with --max-speed give the same lines); FILE is emptied, or made, before the run starts; a write "
         "that fails stops the run with exit code 2; it does not go with a --scene other than Level")
      ->type_name("FILE");
  cli.add_option("--scene", out.scene,
                 "Run only the registered scene NAME, without the normal start-up and its level (e.g. "
                 "BackendTestScene, a test and demo scene of the window backend, or the kits' screens "
                 "VornTestInventory, VornTestOpeningChest, VornTestDailyRewards and VornTestTimer)")
      ->type_name("NAME");
  try {
    CheckFlagUse(argc, argv);
    cli.allow_extras();
    cli.parse(argc, argv);
    CheckNoExtras(cli);
    CheckNotEmpty(cli, "--data-dir", out.dataDir);
    CheckNotEmpty(cli, "--remote-config", out.remoteConfig);
    CheckNotEmpty(cli, "--screenshot", out.screenshot);
    CheckNotEmpty(cli, "--scene", out.scene);
    CheckNotEmpty(cli, "--state-hash", out.stateHash);
    CheckCombinations(out);
    if (std::string problem = engine::RemoteConfigSourceProblem(out.remoteConfig); !problem.empty())
      throw CLI::ValidationError(fmt::format("--remote-config: {}", problem));
    if (!out.screenshot.empty()) {
      if (std::string problem = ScreenshotProblem(out.screenshot); !problem.empty())
        throw CLI::ValidationError(fmt::format("--screenshot: {}", problem));
    }
    // Last: it may make the file, and every refusal after it would have to take it away.
    if (!out.stateHash.empty()) {
      GuardedFiles guarded{
          .folders = {{"the data folder", "beside the saves",
                       out.dataDir.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share").value_or("") : out.dataDir},
                      {"the state folder", "beside the log", XdgFolder("XDG_STATE_HOME", ".local/state").value_or("")},
                      {"the assets folder", "among the game's shipped data", DefaultAssets(), true}},
          .remoteConfig = out.remoteConfig};
      if (std::string problem = StateHashProblem(out.stateHash, guarded, out.stateHashFd, out.stateHashMade);
          !problem.empty())
        throw CLI::ValidationError(fmt::format("--state-hash: {}", problem));
    }
  } catch (const CLI::CallForHelp& e) {
    cli.exit(e);
    return 0;
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    return 2;
  }
  if (out.dataDir.empty()) {
    std::optional<std::string> data = XdgFolder("XDG_DATA_HOME", ".local/share");
    if (!data) {
      ForgetMadeStateHashFile(out);
      fmt::print(stderr,
                 "railwarden: there is no folder for the saves: neither XDG_DATA_HOME nor HOME is set to an absolute "
                 "path; pass --data-dir DIR\n");
      return 1;
    }
    out.dataDir = *data;
  }
  // Without one the run goes on without a log file (the log still goes to standard error).
  out.stateDir = XdgFolder("XDG_STATE_HOME", ".local/state").value_or("");
  out.assetsDir = DefaultAssets();
  for (int i = 0; i < argc; ++i) {
    if (i > 0) out.commandLine += ' ';
    out.commandLine += ShellWord(argv[i]);
  }
  return std::nullopt;
}

void ForgetMadeStateHashFile(Options& options) { ForgetMadeStateHashFile(options.stateHash, options.stateHashMade); }

std::string LogFileProblem(const std::string& logFile, const std::string& dataDir) {
  if (const fs::path target = LinkTarget(logFile); target != fs::path(logFile) && InFolder(target, dataDir))
    return fmt::format("'{}' is a symbolic link to '{}' in the data folder {}", logFile, target.string(), dataDir);
  struct stat own {};
  if (stat(logFile.c_str(), &own) != 0) return {};
  // The log itself is no other name for a file there, when it is kept in the data folder.
  std::error_code ec;
  const fs::path self = fs::weakly_canonical(fs::absolute(logFile, ec), ec);
  if (const fs::path same = SameFileIn(own, dataDir, false, self); !same.empty())
    return fmt::format("'{}' is the same file as '{}' in the data folder", logFile, same.string());
  return {};
}

std::string EmptyStateHashFile(const Options& options) {
  // Only a regular file holds earlier lines; a pipe or a device has nothing to empty.
  struct stat st {};
  if (fstat(options.stateHashFd, &st) != 0)
    return fmt::format("cannot empty '{}' ({})", options.stateHash, std::strerror(errno));
  if (S_ISREG(st.st_mode) && ftruncate(options.stateHashFd, 0) != 0)
    return fmt::format("cannot empty '{}' ({})", options.stateHash, std::strerror(errno));
  return {};
}

}  // namespace app
