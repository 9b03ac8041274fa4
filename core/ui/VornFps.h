// VornFps: an on-screen frame-rate counter showing the average, lowest and highest rate of
// the last measuring period as an immediate-mode label ("AVG:60; MIN:58; MAX:61"). It lives
// on whatever object it is given — the frame-rate console template (kFpsConsoleTemplate) that
// the start-up loader creates when the settings' console switch asks for it.
// Depends on engine/core Time and engine/ui GuiLabels. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace vorn {

class VornFps : public engine::Behaviour {
 public:
  // Name of the template RegisterFpsConsoleTemplate registers (an object holding a VornFps);
  // the settings asset's fpsConsolePrefab names it.
  static constexpr std::string_view kFpsConsoleTemplate = "[Vorn] FpsConsole";
  // Registers kFpsConsoleTemplate with the engine's templates (content calls it once).
  static void RegisterFpsConsoleTemplate();

  // Length of a measuring period in seconds.
  float refresh = 1;

  void Start() override {}
  // Measures this frame with the engine's smoothed frame time.
  void Update() override { Measure(engine::Time::SmoothDeltaTime()); }
  // Queues the label for this frame's immediate-mode drawing.
  void LateUpdate() override;

  // One frame's measurement with frame time `dt` seconds. A frame time that is not positive
  // (or a rate that is not finite) is skipped: it says nothing about the frame rate.
  void Measure(float dt);
  // The label text: "AVG:{avg}; MIN:{min}; MAX:{max}" of the last finished period.
  [[nodiscard]] std::string LabelText() const;

  [[nodiscard]] float AverageFramerate() const { return _avgFramerate; }
  [[nodiscard]] float MinFramerateLast() const { return _minFramerateLast; }
  [[nodiscard]] float MaxFramerateLast() const { return _maxFramerateLast; }

 private:
  float _avgFramerate = 0;
  float _fpsTotal = 0;
  float _framesPassed = 0;
  float _maxFramerate = 0;
  float _maxFramerateLast = 0;
  float _minFramerate = 0;
  float _minFramerateLast = 0;
  float _timer = 0;
};

}  // namespace vorn
