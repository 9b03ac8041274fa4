// IApplication: facts about the running application (version, identifier, platform, build
// kind, frame-rate target) and the two requests it can make of the desktop — quit, and open
// an address in the user's handler. LocalApplication is the desktop implementation; the
// process launcher is injectable so tests never start a browser. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the application runs. This build always reports LinuxPlayer; the others exist so game
// code can branch the way it was designed to.
enum class RuntimePlatform {
  LinuxPlayer,
  LinuxEditor,
  WindowsPlayer,
  WindowsEditor,
  OSXPlayer,
  OSXEditor,
  Android,
  IPhonePlayer
};

class IApplication {
 public:
  virtual ~IApplication() = default;
  // The application's version text ("1.0.0").
  [[nodiscard]] virtual std::string Version() const = 0;
  // The application's identifier ("org.railwarden.game").
  [[nodiscard]] virtual std::string Identifier() const = 0;
  [[nodiscard]] virtual RuntimePlatform Platform() const = 0;
  [[nodiscard]] virtual bool IsDebugBuild() const = 0;
  // Frames per second the loop aims for; -1 means the platform's default.
  [[nodiscard]] virtual int TargetFrameRate() const = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  // Asks the current world to end after this frame.
  virtual void Quit() = 0;
  // Hands an http, https, market or mailto address to the desktop; false (with a warning in
  // the log) for any other address or when the handler cannot be started.
  virtual bool OpenURL(std::string_view url) = 0;
};

// True for an address OpenURL may hand on: a scheme of http, https, market or mailto (any
// case) followed by ':' and at least one more character, with no control characters or
// spaces. Addresses starting with '-' (which a handler would read as an option) never pass.
[[nodiscard]] bool IsOpenableUrl(std::string_view url);

// Starts a program with arguments, never through a shell; argv[0] is looked up on PATH.
// Returns false when the program could not be started.
using ProcessLauncher = std::function<bool(const std::vector<std::string>& argv)>;

// Starts argv with posix_spawnp and reaps it on a detached thread.
[[nodiscard]] bool SpawnDetached(const std::vector<std::string>& argv);

struct ApplicationOptions {
  std::string version = "1.0.0";
  std::string identifier = "org.railwarden.game";
#ifdef NDEBUG
  bool debugBuild = false;
#else
  bool debugBuild = true;
#endif
  // The desktop's address handler; it receives the address as its only argument.
  std::string urlHandler = "xdg-open";
  // How the handler is started; SpawnDetached when empty.
  ProcessLauncher launcher;
};

class LocalApplication : public IApplication {
 public:
  explicit LocalApplication(ApplicationOptions options = {});

  [[nodiscard]] std::string Version() const override { return _options.version; }
  [[nodiscard]] std::string Identifier() const override { return _options.identifier; }
  [[nodiscard]] RuntimePlatform Platform() const override { return RuntimePlatform::LinuxPlayer; }
  [[nodiscard]] bool IsDebugBuild() const override { return _options.debugBuild; }
  [[nodiscard]] int TargetFrameRate() const override { return _targetFrameRate; }
  void SetTargetFrameRate(int fps) override { _targetFrameRate = fps; }
  void Quit() override;
  bool OpenURL(std::string_view url) override;

 private:
  ApplicationOptions _options;
  int _targetFrameRate = -1;
};

}  // namespace engine
