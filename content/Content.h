// The default game's content: registers every asset type, template and scene the game
// loads, and names the first scene of a run. Main thread only; call once per process
// before the first world boots.
#pragma once

#include <functional>
#include <string>

namespace content {

// Registers asset types, templates, scenes and start-up hooks (idempotent).
void RegisterContent();
// The scene a run starts with.
[[nodiscard]] std::string FirstScene();
// The scene the levels are played in; --scene with any other plays none.
[[nodiscard]] std::string LevelScene();

// Test and demo tooling the level scene adds when it is built.
struct RunTools {
  // A scripted player plays the levels (see content/autoplay/Autoplayer.h).
  bool autoplay = false;
  // Above 0: the run quits once this many levels are completed and continued.
  int levels = 0;
  // Not empty: each level completion appends its state's hash to this file (see
  // content/autoplay/StateHash.h).
  std::string stateHashFile;
  // That file already open (the executable's check holds it): the lines go through a copy of
  // this descriptor rather than through the name opened again. -1: open the name.
  int stateHashFd = -1;
  // Called once when a line cannot be written to that file; the run then quits (the caller
  // decides the exit code).
  std::function<void()> onStateHashFailed;
};
// Applies to level scenes built from now on.
void SetRunTools(const RunTools& tools);

// True once the level scene built last could not start its level (a data asset it needs is
// damaged or missing): the log has said which and the world was asked to quit, as nothing can be
// played. Cleared when a level scene is built again.
[[nodiscard]] bool LevelStartFailed();

}  // namespace content
