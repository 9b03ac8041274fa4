// TypeCamera: the in-game camera views a level can start with. Plain enumeration; any thread.
#pragma once

namespace game {

enum class TypeCamera { FirstPersonCamera = 0, ThirdPersonCamera = 1 };

}  // namespace game
