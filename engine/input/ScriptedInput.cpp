// ScriptedInput: the per-frame queue of scripted device changes.
// Depends on IInputSource. Main thread only.
#include "engine/input/ScriptedInput.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

// Queues device events by frame and hands them out one frame per Poll. The helpers write through
// At, which counts frames from the next one to be polled and grows the queue as needed, so
// overlapping gestures merge into the same frames in call order.
void ScriptedInput::Tap(KeyCode key) {
  At(0).push_back(InputEvent::KeyDown(key));
  At(1).push_back(InputEvent::KeyUp(key));
}

void ScriptedInput::Click(Vec2 position, int button) {
  // The move is queued before the press so the pointer is already in place when the button goes
  // down.
  At(0).push_back(InputEvent::MoveTo(position));
  At(0).push_back(InputEvent::ButtonDown(button));
  At(1).push_back(InputEvent::ButtonUp(button));
}

void ScriptedInput::Drag(Vec2 from, Vec2 to, int frames) {
  if (frames < 1) {
    throw std::invalid_argument(fmt::format("ScriptedInput::Drag: frames is {}; give at least one step", frames));
  }
  At(0).push_back(InputEvent::MoveTo(from));
  At(0).push_back(InputEvent::ButtonDown(0));
  for (int i = 1; i <= frames; ++i) {
    // With 4 frames t runs 0.25, 0.5, 0.75, 1; the press is in frame 0 and the release in frame 5.
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    At(i).push_back(InputEvent::MoveTo(from + (to - from) * t));
  }
  At(frames + 1).push_back(InputEvent::ButtonUp(0));
}

void ScriptedInput::Poll(std::vector<InputEvent>& events) {
  if (_frames.empty()) return;
  for (const InputEvent& e : _frames.front()) events.push_back(e);
  // Frames without events are consumed too, which is how gaps between queued events last.
  _frames.pop_front();
}

std::vector<InputEvent>& ScriptedInput::At(int framesAhead) {
  if (framesAhead < 0) {
    throw std::invalid_argument(
        fmt::format("ScriptedInput: frame offset {} is in the past; use 0 or more", framesAhead));
  }
  while (static_cast<int>(_frames.size()) <= framesAhead) _frames.emplace_back();
  return _frames[static_cast<size_t>(framesAhead)];
}

}  // namespace engine
