// The default game's content: registers every asset type, template and scene the game
// loads, and names the first scene of a run. Main thread only; call once per process
// before the first world boots.
#pragma once

#include <string>

namespace content {

// Registers asset types, templates, scenes and start-up hooks (idempotent).
void RegisterContent();
// The scene a run starts with.
[[nodiscard]] std::string FirstScene();

}  // namespace content
