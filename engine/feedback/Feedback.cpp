// Feedback: the play, advance, stop and reset sequence around the subclass hooks.
// Depends on nothing else. Main thread only.
#include "engine/feedback/Feedback.h"

namespace engine {

void Feedback::Play() {
  if (!_active) return;
  _elapsed = 0.0f;
  _playing = true;
  OnPlay();
  if (Duration() <= 0.0f) {
    _playing = false;
    OnComplete();
  }
}

void Feedback::Advance(float deltaTime) {
  if (!_playing) return;
  _elapsed += deltaTime;
  if (_elapsed >= Duration()) {
    _playing = false;
    OnComplete();
    return;
  }
  OnAdvance(_elapsed);
}

void Feedback::Stop() {
  if (!_playing) return;
  _playing = false;
  OnStop();
}

void Feedback::Reset() {
  _playing = false;
  _elapsed = 0.0f;
  OnReset();
}

}  // namespace engine
