// ScriptedInput: an input source that replays what a test or the autoplayer queued, frame by
// frame. Calls made between two frames land in the next frame the world steps. Depends on
// IInputSource. Main thread only.
#pragma once

#include <deque>
#include <vector>

#include "engine/input/IInputSource.h"

namespace engine {

class ScriptedInput final : public IInputSource {
 public:
  // Key goes down in the next frame and stays down until released.
  void Press(KeyCode key) { At(0).push_back(InputEvent::KeyDown(key)); }
  // Key goes up in the next frame.
  void Release(KeyCode key) { At(0).push_back(InputEvent::KeyUp(key)); }
  // Key goes down in the next frame and up in the frame after.
  void Tap(KeyCode key);
  // Pointer moves to the position (screen pixels, origin bottom-left) in the next frame.
  void MoveMouse(Vec2 position) { At(0).push_back(InputEvent::MoveTo(position)); }
  // Mouse button (0 left, 1 right, 2 middle) goes down / up in the next frame.
  void PressMouse(int button = 0) { At(0).push_back(InputEvent::ButtonDown(button)); }
  void ReleaseMouse(int button = 0) { At(0).push_back(InputEvent::ButtonUp(button)); }
  // Pointer moves to the position and the button goes down in the next frame, up in the one after.
  void Click(Vec2 position, int button = 0);
  // Press at `from`, move in `frames` equal steps to `to` (one step per frame), release the
  // frame after the last step.
  void Drag(Vec2 from, Vec2 to, int frames);
  // Queues an event for the frame `framesAhead` after the next one (0 = next frame).
  void Queue(int framesAhead, const InputEvent& event) { At(framesAhead).push_back(event); }
  // True when nothing is left to replay.
  [[nodiscard]] bool Idle() const { return _frames.empty(); }

  void Poll(std::vector<InputEvent>& events) override;

 private:
  std::vector<InputEvent>& At(int framesAhead);
  std::deque<std::vector<InputEvent>> _frames;  // front = the next frame
};

}  // namespace engine
