// Command-line options of the executable and the user folders they resolve to. Parsing
// happens once on the main thread before the world exists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<int> frames;     // stop after this many frames
  bool maxSpeed = false;         // step with a fixed frame time, as fast as possible
  std::optional<uint32_t> seed;  // none: one from the clock (0 is a seed like any other)
  std::string dataDir;           // saves; default $XDG_DATA_HOME/railwarden
  std::string stateDir;          // log file; $XDG_STATE_HOME/railwarden, empty when there is none
  std::string assetsDir;         // shipped assets
  std::string logLevel = "info";
  std::string screenshot;     // PNG of the last frame, when set
  std::string scene;          // registered scene to start instead of the first one
  std::string remoteConfig;   // remote-configuration source: a JSON file or an http(s) URL
  bool autoplay = false;      // a scripted player plays the levels
  std::optional<int> levels;  // stop after this many completed levels
  std::string stateHash;      // file of one state hash per completed level, when set
  // That file as checked, held open until the process ends (a pipe's reader would otherwise
  // see its end before the first line); -1 without one.
  int stateHashFd = -1;
  // The check made that file (it did not exist): a run refused before it starts takes it away.
  bool stateHashMade = false;
  int windowWidth = 1280;  // the window's size (headless: the screenshot's)
  int windowHeight = 720;
  std::string commandLine;  // as a shell would take it back, for the log file
};

// Parses the command line and checks what can be checked before the run starts (numbers,
// empty values, flags given twice or without their value, flags that together make a run that
// never ends, the screenshot's file name and folder, a folder for the saves). Returns the exit code to stop with (0
// after --help, 2 on a bad argument, 1 when there is no folder for the saves, with the message already printed), or
// nothing to go on.
std::optional<int> Parse(int argc, char** argv, Options& out);

// Empties the state-hash file held open by Parse, so a run leaves no lines of an earlier one;
// called once the run holds its data folder (a run refused for a taken folder changes nothing).
// Why it failed, or an empty text.
std::string EmptyStateHashFile(const Options& options);

// For a run refused before it starts: takes away the state-hash file when the start's check made
// it, so the refusal leaves no trace.
void ForgetMadeStateHashFile(Options& options);

// Why the log file at `logFile` must not be written, or an empty text: a symbolic link that ends
// in the data folder, or a name (a hard link) for one of the data folder's files, would append
// the log's lines to the saves. The log's own place is fine, the data folder included.
std::string LogFileProblem(const std::string& logFile, const std::string& dataDir);

}  // namespace app
