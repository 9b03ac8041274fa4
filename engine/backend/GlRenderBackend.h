// The OpenGL 3.3 core renderer: draws the render model (cameras, lit and unlit meshes with
// colour and texture, one directional light plus ambient, particles as camera-facing quads),
// then the UI canvases, immediate-mode labels and the demo ad card on top. Frames are drawn
// into an off-screen framebuffer at Screen size, which is what ReadPixels returns and what is
// copied to the window when presenting. Depends on GlWindow, engine/render, engine/ui.
// Main thread only, with the window's context current.
#pragma once

#include <memory>

#include "engine/backend/GlWindow.h"
#include "engine/render/IRenderBackend.h"

namespace engine {

struct GlRenderOptions {
  // Copy each frame to the window and swap; off for off-screen (headless) rendering.
  bool present = true;
};

// A renderer on the window's context (which it keeps alive); shader errors are runtime errors.
[[nodiscard]] std::unique_ptr<IRenderBackend> CreateGlRenderBackend(std::shared_ptr<GlWindow> window,
                                                                    GlRenderOptions options = {});

}  // namespace engine
