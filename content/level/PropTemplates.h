// Destructible props of the locations, each a root with DestroyedProps and many loose pieces
// built from the engine's primitives: a crate barricade across the rail that the train drives
// through, a picket fence and a stack of barrels beside it that stray bullets break. Depends on
// game/world DestroyedProps and DestroyedPropsDecal, engine/physics and engine/render. Main
// thread only.
#pragma once

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

enum class PropKind {
  Crates = 0,   // a wall of wooden crates, 3 m wide, for the rail
  Fence = 1,    // a white picket fence, about 3 m long
  Barrels = 2,  // two layers of red barrels
};

// Builds a prop of the kind at the top of the active scene, its root at the origin and its
// pieces listed; a value outside the enumeration is std::out_of_range.
engine::GameObject& BuildProp(PropKind kind);
// "Crates", "Fence", "Barrels".
[[nodiscard]] std::string PropName(PropKind kind);

}  // namespace content
