// Feedback: one effect a FeedbackPlayer plays — started, advanced by the player's frame time
// until its duration is over, stoppable and resettable. Subclasses fill in the hooks.
// Depends on the standard library only. Main thread only.
#pragma once

#include <string>

namespace engine {

class Feedback {
 public:
  virtual ~Feedback() = default;

  // Name for tools and logs.
  [[nodiscard]] const std::string& Label() const { return _label; }
  void SetLabel(std::string label) { _label = std::move(label); }
  // Switched-off feedbacks ignore Play.
  [[nodiscard]] bool Active() const { return _active; }
  void SetActive(bool active) { _active = active; }

  // Seconds from Play to completion.
  [[nodiscard]] virtual float Duration() const = 0;
  // True from Play until completion, Stop or Reset.
  [[nodiscard]] bool IsPlaying() const { return _playing; }
  // Seconds since the last Play.
  [[nodiscard]] float Elapsed() const { return _elapsed; }

  // Starts from the beginning (restarts when already playing).
  void Play();
  // Advances a playing feedback; completes it once the duration has passed.
  void Advance(float deltaTime);
  // Ends a playing feedback early, undoing what it shows.
  void Stop();
  // Returns to the state before any Play, whether playing or not.
  void Reset();

 protected:
  virtual void OnPlay() {}
  // Each advance before completion, with the time since Play.
  virtual void OnAdvance(float /*elapsed*/) {}
  virtual void OnComplete() {}
  virtual void OnStop() {}
  virtual void OnReset() {}

 private:
  std::string _label;
  bool _active = true;
  bool _playing = false;
  float _elapsed = 0.0f;
};

}  // namespace engine
