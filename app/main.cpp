// railwarden: parses the command line, sets up the log and the user folders, boots the
// world on the default content and runs the frame loop until the game quits or the frame
// budget is spent. Main thread.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/Backend.h"
#include "app/Options.h"
#include "content/Content.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// A signal the caller set to be ignored (nohup for SIGHUP, a shell's background job for SIGINT)
// stays ignored: the caller asked that it not stop the run.
void StopOnSignalUnlessIgnored(int signal) {
  struct sigaction inherited {};
  if (sigaction(signal, nullptr, &inherited) == 0 && (inherited.sa_flags & SA_SIGINFO) == 0 &&
      inherited.sa_handler == SIG_IGN)
    return;
  std::signal(signal, OnSignal);
}

constexpr float kFrameTime = 1.0f / 60.0f;

int Run(app::Options& options) {
  auto console = std::make_shared<engine::ConsoleLogSink>();
  engine::Log::AddSink(console);
  engine::Log::SetMinLevel(engine::ParseLogLevel(options.logLevel));
  std::shared_ptr<engine::FileLogSink> file;
  const std::string logFile =
      options.stateDir.empty() ? "" : (std::filesystem::path(options.stateDir) / "railwarden.log").string();
  if (logFile.empty()) {
    engine::Log::Warning("no log file: neither XDG_STATE_HOME nor HOME is set to an absolute path");
  } else if (const std::string problem = app::LogFileProblem(logFile, options.dataDir); !problem.empty()) {
    engine::Log::Warning(fmt::format("no log file: {}; its lines would be written into the saves", problem));
  } else {
    try {
      file = std::make_shared<engine::FileLogSink>(
          logFile,
          engine::LogFileRun{.version = engine::ApplicationOptions().version, .commandLine = options.commandLine});
      engine::Log::AddSink(file);
    } catch (const std::exception& e) {
      engine::Log::Warning(fmt::format("no log file: {}", e.what()));
    }
  }
  // Until the run holds its data folder and has emptied the state-hash file, a refusal takes
  // away a state-hash file that the start's check made, so it leaves no trace.
  struct MadeStateHashFile {
    app::Options& options;
    bool keep = false;
    ~MadeStateHashFile() {
      if (!keep) app::ForgetMadeStateHashFile(options);
    }
  } madeStateHashFile{options};
  engine::Log::Info(fmt::format("data folder: {}", options.dataDir));
  if (!options.stateDir.empty()) engine::Log::Info(fmt::format("state folder: {}", options.stateDir));
  engine::Log::Info(fmt::format("asset folder: {}", options.assetsDir));
  if (!std::filesystem::is_directory(options.assetsDir)) {
    engine::Log::Error(fmt::format("the asset folder '{}' does not exist; reinstall the game", options.assetsDir));
    return 1;
  }
  // The registrations need no world; a scene name nothing registered is refused before the
  // data folder is made or a window opens.
  content::RegisterContent();
  if (!options.scene.empty() && !engine::SceneRegistry::Has(options.scene)) {
    engine::Log::Error(fmt::format("there is no scene '{}'; --scene takes a registered scene name: {}", options.scene,
                                   fmt::join(engine::SceneRegistry::Names(), ", ")));
    return 2;
  }
  // Saves that exist but cannot be read (or a pipe in their place) make the folder unusable; said
  // before the lock file is written there, so such a folder is left exactly as it was.
  try {
    engine::CheckSaveStore(options.dataDir);
  } catch (const std::runtime_error& e) {
    engine::Log::Error(fmt::format("cannot use the data folder: {}", e.what()));
    return 1;
  }
  // Before a window opens or the saves are touched: a second run on the folder would overwrite them.
  std::optional<engine::DataFolderLock> dataFolderLock;
  try {
    dataFolderLock.emplace(options.dataDir);
  } catch (const engine::DataFolderInUse& e) {
    engine::Log::Error(e.what());
    return 1;
  }
  if (!options.stateHash.empty()) {
    if (std::string problem = app::EmptyStateHashFile(options); !problem.empty()) {
      engine::Log::Error(fmt::format("--state-hash: {}", problem));
      return 2;
    }
  }
  madeStateHashFile.keep = true;
  std::unique_ptr<engine::Backend> backend;
  try {
    backend = app::ChooseBackend(options);
  } catch (const engine::BackendError& e) {
    engine::Log::Error(fmt::format("cannot open the game window: {}", e.what()));
    return 1;
  }

  engine::WorldOptions worldOptions;
  worldOptions.fixedFrameTime = options.maxSpeed ? kFrameTime : 0.0f;
  worldOptions.seed =
      options.seed.value_or(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  engine::Log::Debug(fmt::format("random seed: {}", worldOptions.seed));
  worldOptions.assetsDir = options.assetsDir;
  worldOptions.dataDir = options.dataDir;

  std::unique_ptr<engine::World> world;
  try {
    world = std::make_unique<engine::World>(worldOptions);
  } catch (const std::exception& e) {
    engine::Log::Error(fmt::format("cannot use the data folder: {}", e.what()));
    return 1;
  }
  try {
    // A named variable, not a braced temporary: GCC 12 warns in optimised builds that the
    // temporary's std::function member may be destroyed uninitialised (-Wmaybe-uninitialized).
    engine::LocalServicesOptions services;
    services.remoteConfigSource = options.remoteConfig;
    services.windowed = !options.headless;
    engine::Services::InstallLocal(services);
  } catch (const std::invalid_argument& e) {
    engine::Log::Error(fmt::format("--remote-config: {}", e.what()));
    return 2;
  }
  backend->Install(*world);
  // A state-hash line that cannot be written mid-run is the unwritable file of the command line,
  // found late: the run stops (the game quits, saving as usual) and ends with its exit code.
  bool stateHashFailed = false;
  content::SetRunTools({.autoplay = options.autoplay,
                        .levels = options.levels.value_or(0),
                        .stateHashFile = options.stateHash,
                        .stateHashFd = options.stateHashFd,
                        .onStateHashFailed = [&stateHashFailed] { stateHashFailed = true; }});
  if (options.scene.empty()) {
    engine::BootFirstScene(content::FirstScene());
  } else {
    // A scene asked for by name stands alone: the start-up's splash and level would load
    // over it.
    engine::SceneManager::LoadScene(options.scene, engine::LoadSceneMode::Single);
  }

  int frames = 0;
  while (!world->QuitRequested() && gStop == 0 && (!options.frames || frames < *options.frames)) {
    backend->PumpEvents(*world);
    world->Step();
    ++frames;
    if (!options.maxSpeed) backend->WaitForNextFrame();
  }
  // The content has said which data asset is damaged; a run with no level to play cannot run.
  if (content::LevelStartFailed()) return 1;
  if (!options.screenshot.empty()) {
    try {
      engine::SaveScreenshot(options.screenshot);
      engine::Log::Info(fmt::format("screenshot written to {}", options.screenshot));
    } catch (const std::exception& e) {
      engine::Log::Error(fmt::format("cannot write the screenshot: {}", e.what()));
      return 1;
    }
  }
  world.reset();
  content::SetRunTools({});
  engine::Log::Info(fmt::format("stopped after {} frames", frames));
  if (stateHashFailed)
    engine::Log::Error(
        fmt::format("the run stopped early: the state-hash file '{}' could not be written", options.stateHash));
  engine::Log::RemoveSink(console);
  if (file) engine::Log::RemoveSink(file);
  return stateHashFailed ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A standard stream the caller closed (2>&-) would be taken by the first file the run opens, and
  // the terminal's lines would then be written into that file (the log, the state-hash file).
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0 && null != stream) {
      dup2(null, stream);
      close(null);
    } else if (null == stream) {
      fcntl(stream, F_SETFD, 0);
    }
  }
  // A write to a pipe whose reader is gone (the state-hash file, the terminal) fails with an error
  // the run handles, instead of killing the game before it saves.
  std::signal(SIGPIPE, SIG_IGN);
  app::Options options;
  if (auto code = app::Parse(argc, argv, options)) return *code;
  StopOnSignalUnlessIgnored(SIGINT);
  std::signal(SIGTERM, OnSignal);
  // A closed terminal ends the run as a stop request does: the saves are closed and it says so.
  StopOnSignalUnlessIgnored(SIGHUP);
  try {
    return Run(options);
  } catch (const std::exception& e) {
    // Past the log's sinks, so escaped here: a path in the message may hold a newline.
    fmt::print(stderr, "railwarden: {}\n", engine::EscapeControlCharacters(e.what()));
    return 1;
  }
}
