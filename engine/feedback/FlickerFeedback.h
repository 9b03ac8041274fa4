// FlickerFeedback: makes a renderer blink — while playing, its own material's main colour
// alternates between the flicker colour and its original every half period, starting with
// the flicker colour; the original comes back at the end, on Stop and on Reset. Uses the
// renderer's private material copy, so renderers sharing the material are untouched.
// Depends on Feedback, engine/render Renderer and Material. Main thread only.
#pragma once

#include "engine/core/Object.h"
#include "engine/feedback/Feedback.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class FlickerFeedback : public Feedback {
 public:
  FlickerFeedback() = default;
  FlickerFeedback(Ref<Renderer> target, Color flickerColor, float duration, float period)
      : _target(std::move(target)), _flickerColor(flickerColor), _duration(duration), _period(period) {}

  // The renderer that blinks; when empty or destroyed, playing changes nothing.
  [[nodiscard]] const Ref<Renderer>& Target() const { return _target; }
  void SetTarget(Ref<Renderer> target) { _target = std::move(target); }
  [[nodiscard]] const Color& FlickerColor() const { return _flickerColor; }
  void SetFlickerColor(const Color& color) { _flickerColor = color; }
  // Seconds of blinking (default 0.2).
  [[nodiscard]] float Duration() const override { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  // Seconds of one flicker-then-original cycle (default 0.05); 0 or less holds the flicker
  // colour for the whole duration.
  [[nodiscard]] float Period() const { return _period; }
  void SetPeriod(float seconds) { _period = seconds; }

 protected:
  void OnPlay() override;
  void OnAdvance(float elapsed) override;
  void OnComplete() override { Restore(); }
  void OnStop() override { Restore(); }
  void OnReset() override { Restore(); }

 private:
  void ShowPhase(float elapsed);
  void Restore();

  Ref<Renderer> _target;
  Color _flickerColor = Color::Red();
  float _duration = 0.2f;
  float _period = 0.05f;
  // The colour before the flicker began; kept across restarts so a replay never takes the
  // flicker colour for the original.
  Color _original;
  bool _holdsOriginal = false;
};

}  // namespace engine
