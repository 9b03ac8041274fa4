// SdlInput: SDL keyboard and mouse events as engine input events, and the input source the
// window backend installs. The backend pumps SDL's queue once per frame (before the world
// steps) and hands device events over with Push; the input system polls them at the start of
// the frame. Touch needs nothing here: SDL reports a finger as the left mouse button, which
// the input system turns into touch 0. Depends on SDL2 and engine/input. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/IInputSource.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The key at a physical position (US layout); None for keys the engine does not know.
[[nodiscard]] KeyCode KeyFromScancode(SDL_Scancode scancode);

// The engine event for an SDL keyboard or mouse event on a drawing surface of `surfaceHeight`
// pixels whose window is `pixelScale` pixels per window unit; nothing for other events and
// for key repeats. Positions become pixels with the origin at the bottom-left corner.
[[nodiscard]] std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, int surfaceHeight,
                                                          float pixelScale = 1.0f);

// Events handed from the backend's pump to the input system's poll.
class SdlInputQueue {
 public:
  void Push(const InputEvent& event) { _events.push_back(event); }
  // Moves every queued event to `out`, oldest first.
  void Drain(std::vector<InputEvent>& out);

 private:
  std::vector<InputEvent> _events;
};

class SdlInputSource final : public IInputSource {
 public:
  explicit SdlInputSource(std::shared_ptr<SdlInputQueue> queue) : _queue(std::move(queue)) {}
  void Poll(std::vector<InputEvent>& events) override { _queue->Drain(events); }

 private:
  std::shared_ptr<SdlInputQueue> _queue;
};

}  // namespace engine
