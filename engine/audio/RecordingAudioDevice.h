// RecordingAudioDevice: a device for tests that keeps every sample it is given — pushed with
// Submit, or pulled on demand with Pull, which calls the render function the way a sound
// card's thread would. Any thread may call Pull; the recording is locked.
#pragma once

#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice : public IAudioDevice {
 public:
  // A pushing recorder by default; `pulls` makes the audio system leave mixing to Pull calls.
  explicit RecordingAudioDevice(bool pulls = false) : _pulls(pulls) {}

  void Open(int sampleRate, int channels, AudioRenderFunction render) override;
  void Close() override;
  [[nodiscard]] bool Pulls() const override { return _pulls; }
  void Submit(std::span<const float> samples) override;

  // Renders `frames` frames through the render function and records them (pulling mode);
  // returns the samples rendered, or nothing when the device is closed.
  std::vector<float> Pull(int frames);

  // True between Open and Close.
  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] int SampleRate() const;
  [[nodiscard]] int Channels() const;
  // Every sample recorded so far, in order.
  [[nodiscard]] std::vector<float> Recorded() const;
  // Number of Submit calls (pushing) or Pull calls (pulling).
  [[nodiscard]] int BlockCount() const;
  // Forgets the recording.
  void Clear();

 private:
  mutable std::mutex _mutex;
  bool _pulls;
  bool _open = false;
  int _sampleRate = 0;
  int _channels = 0;
  AudioRenderFunction _render;
  std::vector<float> _recorded;
  int _blocks = 0;
};

}  // namespace engine
