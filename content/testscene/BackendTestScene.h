// BackendTestScene: a small scene that exercises every drawing path of the window backend —
// lit primitives (box, sphere, capsule) under a directional light and the main camera, a
// particle fountain, and a UI canvas with a plain image, a radially filled sprite image and a
// Cyrillic text. Arrows/WASD move the sphere, a click or Space beeps and recolours it. At start
// it logs where its plain image sits on the screen, for the window test's checker.
// Depends on engine/render, engine/ui, engine/audio, engine/input. Main thread only.
#pragma once

namespace content {

// The scene's name in the scene registry.
inline constexpr const char* kBackendTestScene = "BackendTestScene";

// Registers the scene (idempotent).
void RegisterBackendTestScene();

}  // namespace content
