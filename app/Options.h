// Command-line options of the executable and the user folders they resolve to. Parsing
// happens once on the main thread before the world exists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;  // stop after this many frames
  bool maxSpeed = false;      // step with a fixed frame time, as fast as possible
  uint32_t seed = 0;          // 0 picks one from the clock
  std::string dataDir;        // saves; default $XDG_DATA_HOME/railwarden
  std::string stateDir;       // log file; $XDG_STATE_HOME/railwarden
  std::string assetsDir;      // shipped assets
  std::string logLevel = "info";
  std::string screenshot;    // PNG of the last frame, when set
  std::string scene;         // registered scene to start instead of the first one
  std::string remoteConfig;  // remote-configuration source: a JSON file or an http(s) URL
};

// Parses the command line. Returns the exit code to stop with (0 after --help, 2 on a bad
// argument, with the message already printed), or nothing to go on.
std::optional<int> Parse(int argc, char** argv, Options& out);

}  // namespace app
