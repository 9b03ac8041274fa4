// SdlInput: the scancode table and event translation. Depends on SDL2 and engine/input.
// Main thread only.
#include "engine/backend/SdlInput.h"

namespace engine {

// Turns SDL events into engine input events and holds them until they are polled.
// TranslateSdlEvent picks the event kind and uses KeyFromScancode, MouseButton and ToSurface for
// its details; whatever has no engine counterpart yields nothing. SdlInputQueue keeps pushed
// events in arrival order until Drain hands them over.
KeyCode KeyFromScancode(SDL_Scancode s) {
  // Ranges map by offset, so C, two after A, becomes KeyCode::A + 2. This needs the KeyCode
  // letters, digits 1 to 9 and F1 to F12 to stay consecutive and in SDL's order.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9, 0.
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    // Both Enter keys give the same KeyCode, so the engine cannot tell them apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return KeyCode::Return;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_DELETE:
      return KeyCode::Delete;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_LALT:
      return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

namespace {

// SDL numbers the middle button before the right one, while the engine uses 0 left, 1 right, 2
// middle, so subtracting one would swap them. Extra side buttons give nothing.
std::optional<int> MouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

// Scales window units to pixels and flips y. With height 720 and scale 1, y 0 becomes 719 and y
// 719 becomes 0; the extra 1 keeps the top row inside the surface.
Vec2 ToSurface(int x, int y, int surfaceHeight, float pixelScale) {
  return {static_cast<float>(x) * pixelScale,
          static_cast<float>(surfaceHeight) - 1.0f - static_cast<float>(y) * pixelScale};
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& e, int surfaceHeight, float pixelScale) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key makes SDL send further key-down events; dropping them leaves one KeyDown per
      // press.
      if (e.key.repeat != 0) return std::nullopt;
      const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
      if (key == KeyCode::None) return std::nullopt;
      return e.type == SDL_KEYDOWN ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key);
    }
    case SDL_MOUSEMOTION:
      return InputEvent::MoveTo(ToSurface(e.motion.x, e.motion.y, surfaceHeight, pixelScale));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const auto button = MouseButton(e.button.button);
      if (!button) return std::nullopt;
      return e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown(*button) : InputEvent::ButtonUp(*button);
    }
    case SDL_MOUSEWHEEL: {
      // Flipped (natural) scrolling reports negated amounts; multiplying by -1 restores the usual
      // sign on both axes.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      return InputEvent::Scroll(Vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip);
    }
    default:
      return std::nullopt;
  }
}

// Appends, so events already in out stay ahead of these. Clearing the queue ensures that each
// event is delivered once.
void SdlInputQueue::Drain(std::vector<InputEvent>& out) {
  out.insert(out.end(), _events.begin(), _events.end());
  _events.clear();
}

}  // namespace engine
