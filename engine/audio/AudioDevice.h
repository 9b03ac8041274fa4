// IAudioDevice: where the audio system's mixed output goes — a sound card (the SDL backend)
// or a recorder in tests. A device either pulls samples from its own thread through the
// render function it was opened with, or receives them pushed with Submit once per frame.
// Open, Close and Submit are called on the main thread; the render function may be called
// from the device's thread.
#pragma once

#include <functional>
#include <span>

namespace engine {

// Fills `frames` interleaved frames of the opened channel count at `out`.
using AudioRenderFunction = std::function<void(float* out, int frames)>;

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  // Starts output at the rate and channel count. A pulling device keeps `render` and calls it
  // from its own thread until Close; a pushing device may ignore it.
  virtual void Open(int sampleRate, int channels, AudioRenderFunction render) = 0;
  // Stops output; after it returns the render function is never called again.
  virtual void Close() = 0;
  // True when the device calls the render function itself; false when it wants Submit.
  [[nodiscard]] virtual bool Pulls() const = 0;
  // Interleaved samples mixed for this frame (pushing devices only).
  virtual void Submit(std::span<const float> samples) = 0;
};

}  // namespace engine
