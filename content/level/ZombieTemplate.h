// The "Zombie" template: the pooled zombie with its body, bones, animator, selection marker
// and damage feedback. Depends on the game's combat components and the engine. Main thread only.
#pragma once

namespace content {

// Registers the "Zombie" template.
void RegisterZombieTemplate();

}  // namespace content
